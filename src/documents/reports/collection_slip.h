#pragma once

#include "core/models/sales_models.h"
#include "core/utilities/result.h"
#include "documents/layout/roll_page.h"
#include "documents/reports/report_context.h"

#include <QByteArray>
#include <QImage>
#include <QList>

// The 80 mm collection slips of the shown sales: one page of the roll, as
// long as its content, with the receipt's print margins (1, 2, 8 and 20 mm
// plus the stored ones). The overall slip carries the header logo, the
// title, the print date and the first and last sale, then the payment, tax
// and total tables (SalesReport::collectionTotals). The per-user slip repeats
// those rows and tables for each section of SalesReport::userSections and
// ends with the grand total, which is the sum of the sections and so the
// overall total. A header logo that cannot be read is left out.
namespace CollectionSlip {

// The margins of both slips, in millimetres: the stored ones held to what
// the settings take (0 to 20 mm).
Layout::RollMargins margins(const ReportContext &context);

// Fail without lines.
Result<QByteArray> buildPdf(const QList<SalesModel> &lines, const ReportContext &context);
Result<QByteArray> buildUserPdf(const QList<SalesModel> &lines, const ReportContext &context);

// The same pages as pictures (screenshots).
Result<QImage> renderImage(const QList<SalesModel> &lines, const ReportContext &context, int dpi);
Result<QImage> renderUserImage(const QList<SalesModel> &lines, const ReportContext &context, int dpi);

} // namespace CollectionSlip
