#include "core/purchase/purchase_return_list.h"

#include "core/purchase/purchase_history.h"
#include "core/sales_records/sold_items.h"
#include "core/shared_preferences/store_keys.h"

namespace {

LocalText entry(const char *source)
{
    return {"PurchaseReturnList", source};
}

const char *const columnNames[PurchaseReturnList::columnCount] = {
    QT_TRANSLATE_NOOP("PurchaseReturnList", "RETURN DATE"), QT_TRANSLATE_NOOP("PurchaseReturnList", "PURCHASE DATE"),
    QT_TRANSLATE_NOOP("PurchaseReturnList", "INVOICE NO"),  QT_TRANSLATE_NOOP("PurchaseReturnList", "ITEM"),
    QT_TRANSLATE_NOOP("PurchaseReturnList", "COST"),        QT_TRANSLATE_NOOP("PurchaseReturnList", "QTY"),
    QT_TRANSLATE_NOOP("PurchaseReturnList", "TAX%"),        QT_TRANSLATE_NOOP("PurchaseReturnList", "TAX AMT"),
    QT_TRANSLATE_NOOP("PurchaseReturnList", "RETURN AMT"),  QT_TRANSLATE_NOOP("PurchaseReturnList", "PAYMENT METHOD"),
};

const int columnWidths[PurchaseReturnList::columnCount] = {130, 130, 120, 160, 100, 100, 100, 100, 100, 170};

const char *const totalNames[PurchaseReturnList::totalColumnCount] = {
    QT_TRANSLATE_NOOP("PurchaseReturnList", "PURCHASE"),   QT_TRANSLATE_NOOP("PurchaseReturnList", "CASH"),
    QT_TRANSLATE_NOOP("PurchaseReturnList", "ACCOUNT"),    QT_TRANSLATE_NOOP("PurchaseReturnList", "TAX"),
    QT_TRANSLATE_NOOP("PurchaseReturnList", "RETURN AMT"),
};

} // namespace

PurchaseReturnList::PurchaseReturnList() : ReturnedLines(StoreKeys::purchaseReturn) {}

LocalText PurchaseReturnList::totalLabel(TotalColumn column)
{
    return entry(totalNames[int(column)]);
}

QString PurchaseReturnList::totalText(const Totals &totals, TotalColumn column)
{
    switch (column) {
    case TotalColumn::Purchase:
        return QString::number(totals.purchaseCount);
    case TotalColumn::Cash:
        return SoldItems::moneyText(totals.cashAmount);
    case TotalColumn::Account:
        return SoldItems::moneyText(totals.accountAmount);
    case TotalColumn::Tax:
        return SoldItems::moneyText(totals.taxAmount);
    case TotalColumn::ReturnAmount:
        return SoldItems::moneyText(totals.returnAmount);
    }
    return QString();
}

LocalText PurchaseReturnList::columnHeader(Column column)
{
    return entry(columnNames[int(column)]);
}

QString PurchaseReturnList::columnHeaderText(Column column)
{
    const LocalText header = columnHeader(column);
    return header.english() + QLatin1Char('\n') + header.arabic();
}

int PurchaseReturnList::columnWidth(Column column)
{
    return columnWidths[int(column)];
}

QString PurchaseReturnList::cornerText()
{
    const LocalText corner = entry(QT_TRANSLATE_NOOP("PurchaseReturnList", "SL#"));
    return corner.english() + QLatin1Char('\n') + corner.arabic();
}

LocalText PurchaseReturnList::titleText()
{
    return entry(QT_TRANSLATE_NOOP("PurchaseReturnList", "Purchase return"));
}

LocalText PurchaseReturnList::searchHint()
{
    return entry(QT_TRANSLATE_NOOP("PurchaseReturnList", "Search for returned items"));
}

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
    return QString();
}

PurchaseReturnList::Totals PurchaseReturnList::totalsOf(const QList<PurchaseModel> &lines)
{
    // The same sums as the report's, under the names this list shows.
    const PurchaseHistory::Totals t = PurchaseHistory::totalsOf(lines);
    return {t.purchaseCount, t.cashAmount, t.accountAmount, t.taxAmount, t.totalBillAmount};
}

QString PurchaseReturnList::shownCellText(int row, Column column) const
{
    if (row < 0 || row >= shownCount())
        return QString();
    return cellText(shownLine(row), column);
}

QStringList PurchaseReturnList::totalTexts() const
{
    QStringList values;
    for (int c = 0; c < totalColumnCount; ++c)
        values.append(totalText(m_totals, TotalColumn(c)));
    return values;
}
