#pragma once

#include "core/l10n/local_text.h"
#include "core/models/sales_models.h"
#include "core/returns/returned_list.h"

#include <QList>
#include <QString>

// The returned-items list without its window: the sold lines stored under
// "sales_return", newest return first, a search over their sale date and
// invoice number, and the totals of the shown lines. A line's figures are the
// sold-items list's (SoldItems::figuresOf).
class SalesReturnList
    : public RecordListOf<SalesReturnList,
                          ReturnedLines<SalesModel, &SalesModel::salesReturnDate, &SalesModel::salesDate>> {
public:
    SalesReturnList();

    struct Totals {
        qsizetype productCount = 0; // shown lines
        double taxTotal = 0.0;
        double profitTotal = 0.0;
        double returnTotal = 0.0;

        bool operator==(const Totals &) const = default;
    };

    enum class TotalColumn {
        Products,
        Tax,
        ProfitAdjustment,
        ReturnAmount
    };
    static constexpr int totalColumnCount = 4;
    // PRODUCTS as a whole number, the others with 2 decimals.
    static QString totalText(const Totals &totals, TotalColumn column);

    enum class Column {
        ReturnDate,
        SaleDate,
        InvoiceNo,
        Item,
        Price,
        Qty,
        TaxRate,
        TaxAmount,
        ReturnAmount,
        ProfitAdjustment,
        PaymentMethod
    };
    static constexpr int columnCount = 11;
    static QString cornerText();   // "SL#" over its Arabic form
    static LocalText titleText();  // "Sales return"
    static LocalText searchHint(); // "Search for returned items"
    static QString cellText(const SalesModel &line, Column column);

    // The sums of `lines`, unrounded, in their order.
    static Totals totalsOf(const QList<SalesModel> &lines);

    // Of the shown lines: zero when none is shown.
    const Totals &totals() const { return m_totals; }

private:
    void shownChanged() override;

    Totals m_totals;
};
