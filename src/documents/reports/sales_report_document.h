#pragma once

#include "core/models/sales_models.h"
#include "core/utilities/result.h"
#include "documents/layout/paged_layout.h"
#include "documents/reports/report_context.h"

#include <QByteArray>
#include <QList>

#include <functional>

// The A4 sales reports of the shown sales, in English and Arabic, landscape:
// laid out across the long side of A4 with 10 mm margins and drawn turned a
// quarter turn on upright A4 sheets (Layout::PageSetup::turned).
//
// The overall report: the business, the title, the period (Start is the last
// shown line, End the first), the item table (its Arabic heading row repeated
// on every page it continues on), the total and collection tables
// (SalesReport::salesReportTotals), the contacts and the signature, whose
// "For <business>" line is an outline entry. From the second page a framed
// period row heads every page; every page's footer carries footer text 2,
// "Page x of y" and the business address.
//
// The report per user: under the title on every page, a section for each of
// SalesReport::userSections (biller, period, item, total and collection
// tables), then the grand total, the sum of the sections, and footer text 2.
namespace SalesReportDocument {

// Told the lines laid out of the report's lines: none at the start, then
// every half a percent or so, the last call with both equal. A long report
// spends about half its time on them before its page count is known.
using LineProgress = std::function<void(int linesDone, int lineCount)>;

// The laid-out pages (tests, pictures). Fail without lines.
Result<Layout::PagedDocument> layOut(const QList<SalesModel> &lines, const ReportContext &context,
                                     const LineProgress &progress = {});
Result<Layout::PagedDocument> layOutPerUser(const QList<SalesModel> &lines, const ReportContext &context,
                                            const LineProgress &progress = {});

// The PDF bytes: upright A4 sheets of 595.28 x 841.89 points, compressed.
// The pages are laid out first, `lineProgress` told as the lines are, then
// written one by one, `progress` told after each. A line's cells are made to
// measure it and again for its page, so that besides the lines and the bytes
// written, what the report holds does not grow with its pages.
Result<QByteArray> buildPdf(const QList<SalesModel> &lines, const ReportContext &context,
                            const Layout::PageProgress &progress = {}, const LineProgress &lineProgress = {});
Result<QByteArray> buildUserPdf(const QList<SalesModel> &lines, const ReportContext &context,
                                const Layout::PageProgress &progress = {}, const LineProgress &lineProgress = {});

// The same documents written to the file at `path` (replaced atomically)
// rather than held in memory, so that nothing of them grows with the pages
// but the lines (Layout::PagedDocument::writePdfFile).
Status writePdf(const QString &path, const QList<SalesModel> &lines, const ReportContext &context,
                const Layout::PageProgress &progress = {}, const LineProgress &lineProgress = {});
Status writeUserPdf(const QString &path, const QList<SalesModel> &lines, const ReportContext &context,
                    const Layout::PageProgress &progress = {}, const LineProgress &lineProgress = {});

} // namespace SalesReportDocument
