/*
 * Describes the returned-items list: column and total headers with their widths, the text of each
 * cell, and the totals of the shown lines. Each line's tax, return amount and profit adjustment
 * come from SoldItems::figuresOf, and the totals add those figures line by line, unrounded. The
 * base RecordListOf gets the "sales_return" store key and both column tables, and shownChanged
 * keeps m_totals in step with the shown lines.
 */
#include "core/sales_records/sales_return_list.h"

#include "core/sales_records/sold_items.h"
#include "core/shared_preferences/store_keys.h"

namespace {

// Pairs the "SalesReturnList" context with an untranslated source text, the same context the
// QT_TRANSLATE_NOOP marks in this file use.
LocalText salesReturnText(const char *source)
{
    return {"SalesReturnList", source};
}

// In the order of SalesReturnList::Column; the item names take the width the others leave.
const RecordColumn salesReturnColumnList[SalesReturnList::columnCount] = {
    {QT_TRANSLATE_NOOP("SalesReturnList", "RETURN DATE"), 130},
    {QT_TRANSLATE_NOOP("SalesReturnList", "SALE DATE"), 130},
    {QT_TRANSLATE_NOOP("SalesReturnList", "INVOICE NO"), 120},
    {QT_TRANSLATE_NOOP("SalesReturnList", "ITEM"), 160, RecordColumn::Fit::Stretch},
    {QT_TRANSLATE_NOOP("SalesReturnList", "PRICE"), 100},
    {QT_TRANSLATE_NOOP("SalesReturnList", "QTY"), 100},
    {QT_TRANSLATE_NOOP("SalesReturnList", "TAX%"), 100},
    {QT_TRANSLATE_NOOP("SalesReturnList", "TAX AMT"), 100},
    {QT_TRANSLATE_NOOP("SalesReturnList", "RETURN AMT"), 100},
    {QT_TRANSLATE_NOOP("SalesReturnList", "PROFIT ADJ"), 120},
    {QT_TRANSLATE_NOOP("SalesReturnList", "PAYMENT METHOD"), 170},
};
const RecordColumns salesReturnColumnTable("SalesReturnList", salesReturnColumnList);

// One entry per TotalColumn, in its order; these headers carry no width.
const RecordColumn salesReturnTotalList[SalesReturnList::totalColumnCount] = {
    {QT_TRANSLATE_NOOP("SalesReturnList", "PRODUCTS")},
    {QT_TRANSLATE_NOOP("SalesReturnList", "TAX")},
    {QT_TRANSLATE_NOOP("SalesReturnList", "PROFIT ADJ")},
    {QT_TRANSLATE_NOOP("SalesReturnList", "RETURN AMT")},
};
const RecordColumns salesReturnTotalTable("SalesReturnList", salesReturnTotalList);

// The sold-items list's figures of the line, added to `totals` (its count aside).
void addReturnedSaleLine(SalesReturnList::Totals &totals, const SalesModel &line)
{
    const SoldItems::Figures f = SoldItems::figuresOf(line);
    totals.taxTotal += f.tax;
    totals.profitTotal += f.profit;
    totals.returnTotal += f.bill;
}

} // namespace

SalesReturnList::SalesReturnList() : RecordListOf(StoreKeys::salesReturn, salesReturnColumnTable, salesReturnTotalTable)
{
}

QString SalesReturnList::totalText(const Totals &totals, TotalColumn column)
{
    // In the order of TotalColumn; PRODUCTS is the count.
    static constexpr double Totals::*money[totalColumnCount] = {nullptr, &Totals::taxTotal, &Totals::profitTotal,
                                                                &Totals::returnTotal};
    // The member-pointer table is indexed by the column's value. Products is answered before the
    // table is read, so its null entry is never followed.
    return column == TotalColumn::Products ? QString::number(totals.productCount)
                                           : SoldItems::moneyText(totals.*money[int(column)]);
}

QString SalesReturnList::cornerText()
{
    return RecordColumns::bothForms(salesReturnText(QT_TRANSLATE_NOOP("SalesReturnList", "SL#")));
}

LocalText SalesReturnList::titleText()
{
    return salesReturnText(QT_TRANSLATE_NOOP("SalesReturnList", "Sales return"));
}

LocalText SalesReturnList::searchHint()
{
    return salesReturnText(QT_TRANSLATE_NOOP("SalesReturnList", "Search for returned items"));
}

QString SalesReturnList::cellText(const SalesModel &line, Column column)
{
    switch (column) {
    case Column::ReturnDate:
        return line.salesReturnDate;
    case Column::SaleDate:
        return line.salesDate;
    case Column::InvoiceNo:
        return line.invoiceNo;
    case Column::Item:
        return line.item;
    case Column::Price:
        return SoldItems::moneyText(line.price);
    case Column::Qty:
        return SoldItems::quantityText(line.itemQty);
    case Column::TaxRate:
        return SoldItems::moneyText(line.taxRate);
    case Column::TaxAmount:
        // Tax, return amount and profit adjustment are figured from the line on each call; nothing
        // is kept per line here.
        return SoldItems::moneyText(SoldItems::figuresOf(line).tax);
    case Column::ReturnAmount:
        return SoldItems::moneyText(SoldItems::figuresOf(line).bill);
    case Column::ProfitAdjustment:
        return SoldItems::moneyText(SoldItems::figuresOf(line).profit);
    case Column::PaymentMethod:
        return line.paymentMethod;
    }
    return QString();
}

SalesReturnList::Totals SalesReturnList::totalsOf(const QList<SalesModel> &lines)
{
    Totals t;
    // productCount is the number of lines, not the number of distinct products.
    t.productCount = lines.size();
    for (const SalesModel &l : lines)
        addReturnedSaleLine(t, l);
    return t;
}

void SalesReturnList::shownChanged()
{
    // Summed in place: a search over a long list copies no record.
    Totals t;
    t.productCount = shownCount();
    // shownIds gives positions in lines(), and each shown line is figured afresh from its record.
    for (LineId id : shownIds())
        addReturnedSaleLine(t, lines().at(id));
    // With no shown line, every field of m_totals is zero.
    m_totals = t;
}
