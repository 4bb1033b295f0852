#pragma once

#include "core/catalogue/inventory_list_data.h"
#include "core/utilities/result.h"
#include "documents/layout/paged_layout.h"

#include <QByteArray>
#include <QImage>

// The inventory list: an A4 document of every product with its stock,
// prices, tax rate and unit profit, the stock totals and a signature block.
// The product table breaks between rows and repeats its Arabic heading row
// on every page it continues on; from the second page on a boxed date line
// heads the page, and every page ends with the footer text and
// "Page x of y". Needs a QGuiApplication.
namespace InventoryListDocument {

// A4 portrait; margins 2 cm left, right and top, 1 cm at the bottom.
Layout::PageSetup pageSetup();

// The document laid out but not yet encoded (pages, outline).
Result<Layout::PagedDocument> layOut(const InventoryList::Data &data);

// The PDF bytes, titled "INVENTORY LIST", with the signature line
// ("For " + the business name) as an outline entry.
Result<QByteArray> buildPdf(const InventoryList::Data &data);

} // namespace InventoryListDocument
