/*
 * Turns the business details and a product list into the plain texts the inventory list document
 * prints. build drops null products and numbers the rest from 1 through rowOf. It also totals that
 * same filtered list through ProductCatalogue::calculateTotals, so rows and totals cover the same
 * products. Every figure goes through fixedText, so the document does no number formatting of its
 * own.
 */
#include "core/catalogue/inventory_list_data.h"

#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"
#include "core/utilities/safe_file_name.h"

namespace InventoryList {

Business Business::fromAppData(const AppData &data)
{
    Business b;
    b.name = data.business.businessName;
    b.type = data.business.businessType;
    // Only the address is single-spaced; the other fields print as stored.
    b.address = singleSpaced(data.business.businessAddress);
    b.contactNumber = data.business.contactNumber;
    b.email = data.business.businessEmail;
    b.website = data.business.businessWebsite;
    b.taxNumber = data.business.businessTaxNumber;
    b.footerText2 = data.business.footerText2;
    return b;
}

QString singleSpaced(QString text)
{
    // One pass only: three spaces give two, because the space a pair leaves behind is not looked
    // at again.
    return text.replace(QStringLiteral("  "), QStringLiteral(" "));
}

Row rowOf(int position, const ProductsModel &product)
{
    Row row;
    row.number = QString::number(position);
    row.item = product.item;
    row.expiryDate = product.expiryDate;
    row.stock = fixedText(product.itemQty, 3);
    row.price = fixedText(product.price, 2);
    row.cost = fixedText(product.cost, 2);
    row.taxRate = fixedText(product.taxRate, 2);
    // The profit of one unit, whatever the stock.
    row.profit = fixedText(product.price - product.cost, 2);
    return row;
}

Totals totalsOf(const ProductCatalogue::StockTotals &totals)
{
    Totals t;
    t.items = QString::number(totals.products);
    t.price = fixedText(totals.stockPriceTotal, 2);
    t.cost = fixedText(totals.stockCostTotal, 2);
    // Profit is worked out from the two totals; this is the same difference calculateTotals puts
    // into estimatedProfit.
    t.profit = fixedText(totals.stockPriceTotal - totals.stockCostTotal, 2);
    return t;
}

Data build(const QList<ProductRef> &products, const Business &business, const QDateTime &now)
{
    QList<ProductRef> present;
    present.reserve(products.size());
    for (const ProductRef &p : products)
        if (p)
            present.append(p);

    Data data;
    data.business = business;
    data.rows.reserve(present.size());
    // Positions follow the filtered list, so a skipped null entry leaves no gap in the numbering.
    for (qsizetype i = 0; i < present.size(); ++i)
        data.rows.append(rowOf(int(i + 1), *present.at(i)));
    data.totals = totalsOf(ProductCatalogue::calculateTotals(present));
    data.dateTime = now.toString(QLatin1String(dateTimeFormat));
    return data;
}

QString fileName(const QDate &today)
{
    return safeFileName(QLatin1String(fileNamePrefix) + today.toString(QStringLiteral("yyyy-MM-dd")),
                        QStringLiteral(".pdf"));
}

} // namespace InventoryList
