/*
 * Describes the purchase-return list's columns, texts and totals, taking its figures from
 * PurchaseHistory so a returned line shows the cost, tax and amount it had in the report. Its
 * totals are the report's sums under other names: returnAmount is the report's total bill, and
 * totalText maps each column back to a report column so the values are formatted alike. The base
 * class, built with the purchase_return store key, holds the lines; the header's linesChanged
 * override recomputes the totals from every line, not only the shown ones.
 */
#include "core/purchase/purchase_return_list.h"

#include "core/purchase/purchase_history.h"
#include "core/sales_records/sold_items.h"
#include "core/shared_preferences/store_keys.h"

namespace {

// Uses the "PurchaseReturnList" context, matching its own QT_TRANSLATE_NOOP markers.
LocalText purchaseReturnText(const char *source)
{
    return {"PurchaseReturnList", source};
}

// In the order of PurchaseReturnList::Column; the item names take the width the others leave.
const RecordColumn purchaseReturnColumnList[PurchaseReturnList::columnCount] = {
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "RETURN DATE"), 130},
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "PURCHASE DATE"), 130},
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "INVOICE NO"), 120},
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "ITEM"), 160, RecordColumn::Fit::Stretch},
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "COST"), 100},
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "QTY"), 100},
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "TAX%"), 100},
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "TAX AMT"), 100},
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "RETURN AMT"), 100},
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "PAYMENT METHOD"), 170},
};
const RecordColumns purchaseReturnColumnTable("PurchaseReturnList", purchaseReturnColumnList);

// Here TAX comes before RETURN AMT, while the report has TOTAL BILL before TAX; totalText below
// bridges the two orders.
const RecordColumn purchaseReturnTotalList[PurchaseReturnList::totalColumnCount] = {
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "PURCHASE")},   {QT_TRANSLATE_NOOP("PurchaseReturnList", "CASH")},
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "ACCOUNT")},    {QT_TRANSLATE_NOOP("PurchaseReturnList", "TAX")},
    {QT_TRANSLATE_NOOP("PurchaseReturnList", "RETURN AMT")},
};
const RecordColumns purchaseReturnTotalTable("PurchaseReturnList", purchaseReturnTotalList);

} // namespace

PurchaseReturnList::PurchaseReturnList()
    : RecordListOf(StoreKeys::purchaseReturn, purchaseReturnColumnTable, purchaseReturnTotalTable)
{
}

QString PurchaseReturnList::totalText(const Totals &totals, TotalColumn column)
{
    // The report's texts: the returned amount is its total bill.
    using H = PurchaseHistory;
    // Indexed by this list's TotalColumn: Tax (3) maps to the report's Tax, ReturnAmount (4) to
    // the report's TotalBill.
    static const H::TotalColumn reportColumn[totalColumnCount] = {H::TotalColumn::Purchase, H::TotalColumn::Cash,
                                                                  H::TotalColumn::Account, H::TotalColumn::Tax,
                                                                  H::TotalColumn::TotalBill};
    // Aggregate order of the report's Totals is count, cash, account, total bill, tax, so
    // returnAmount fills totalBillAmount and taxAmount fills taxAmount.
    const H::Totals report{totals.purchaseCount, totals.cashAmount, totals.accountAmount, totals.returnAmount,
                           totals.taxAmount};
    return H::totalText(report, reportColumn[int(column)]);
}

QString PurchaseReturnList::cornerText()
{
    // The corner cell shows both languages whatever language is installed.
    return RecordColumns::bothForms(purchaseReturnText(QT_TRANSLATE_NOOP("PurchaseReturnList", "SL#")));
}

LocalText PurchaseReturnList::titleText()
{
    return purchaseReturnText(QT_TRANSLATE_NOOP("PurchaseReturnList", "Purchase return"));
}

LocalText PurchaseReturnList::searchHint()
{
    return purchaseReturnText(QT_TRANSLATE_NOOP("PurchaseReturnList", "Search for returned items"));
}

// Money columns go through the report's cellText so both lists format them alike; RETURN AMT is
// the report's bill amount.
QString PurchaseReturnList::cellText(const PurchaseModel &line, Column column)
{
    using H = PurchaseHistory;
    switch (column) {
    case Column::ReturnDate:
        return line.purchaseReturnDate;
    case Column::PurchaseDate:
        return line.purchaseDate;
    case Column::InvoiceNo:
        return line.invoiceNo;
    case Column::Item:
        return line.item;
    case Column::Cost:
        return H::cellText(line, H::Column::Cost);
    case Column::Qty:
        return H::cellText(line, H::Column::Qty);
    case Column::TaxRate:
        return H::cellText(line, H::Column::TaxRate);
    case Column::TaxAmount:
        return H::cellText(line, H::Column::TaxAmount);
    case Column::ReturnAmount:
        return H::cellText(line, H::Column::BillAmount);
    case Column::PaymentMethod:
        return line.paymentMethod;
    }
    // Reached only for a value outside the Column enum.
    return QString();
}

PurchaseReturnList::Totals PurchaseReturnList::totalsOf(const QList<PurchaseModel> &lines)
{
    // The same sums as the report's, under the names this list shows.
    const PurchaseHistory::Totals t = PurchaseHistory::totalsOf(lines);
    // Brace order follows this Totals: count, cash, account, tax, return. Example: one returned
    // line with bill 157.5 and tax 7.5 gives taxAmount 7.5 and returnAmount 157.5.
    return {t.purchaseCount, t.cashAmount, t.accountAmount, t.taxAmount, t.totalBillAmount};
}
