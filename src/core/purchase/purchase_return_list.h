#pragma once

#include "core/l10n/local_text.h"
#include "core/models/purchase_models.h"
#include "core/returns/returned_list.h"

#include <QList>
#include <QString>

// The purchase-return list without its window: the lines stored under
// "purchase_return", newest return first, a search over their purchase date
// and invoice number, and the totals of every returned line whatever the
// search shows.
class PurchaseReturnList
    : public RecordListOf<PurchaseReturnList, ReturnedLines<PurchaseModel, &PurchaseModel::purchaseReturnDate,
                                                            &PurchaseModel::purchaseDate>> {
public:
    PurchaseReturnList();

    struct Totals {
        qsizetype purchaseCount = 0;
        double cashAmount = 0.0;
        double accountAmount = 0.0;
        double taxAmount = 0.0;
        double returnAmount = 0.0;

        bool operator==(const Totals &) const = default;
    };

    enum class TotalColumn {
        Purchase,
        Cash,
        Account,
        Tax,
        ReturnAmount
    };
    static constexpr int totalColumnCount = 5;
    static QString totalText(const Totals &totals, TotalColumn column);

    enum class Column {
        ReturnDate,
        PurchaseDate,
        InvoiceNo,
        Item,
        Cost,
        Qty,
        TaxRate,
        TaxAmount,
        ReturnAmount,
        PaymentMethod
    };
    static constexpr int columnCount = 10;
    static QString cornerText();   // "SL#" over its Arabic form
    static LocalText titleText();  // "Purchase return"
    static LocalText searchHint(); // "Search for returned items"
    static QString cellText(const PurchaseModel &line, Column column);

    static Totals totalsOf(const QList<PurchaseModel> &lines);

    const Totals &totals() const { return m_totals; }

private:
    void linesChanged() override { m_totals = totalsOf(lines()); }

    Totals m_totals;
};
