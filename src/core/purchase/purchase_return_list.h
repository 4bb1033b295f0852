#pragma once

#include "core/l10n/local_text.h"
#include "core/models/purchase_models.h"
#include "core/utilities/result.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The purchase-return list without its window: the lines stored under
// "purchase_return", newest return first, a search over their purchase date
// and invoice number, and the totals of every returned line whatever the
// search shows.
class PurchaseReturnList {
public:
    using LineId = qsizetype;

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
    static LocalText totalLabel(TotalColumn column);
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
    static LocalText columnHeader(Column column);
    static QString columnHeaderText(Column column);
    static int columnWidth(Column column);
    static QString cornerText();   // "SL#" over its Arabic form
    static LocalText titleText();  // "Purchase return"
    static LocalText searchHint(); // "Search for returned items"
    static QString cellText(const PurchaseModel &line, Column column);

    // Absent or "" gives no lines; a text that is not a list of purchase
    // lines fails. Newest purchase_return_date first; stable.
    static Result<QList<PurchaseModel>> parseStoredText(const std::optional<QString> &storedText);
    static Totals totalsOf(const QList<PurchaseModel> &lines);

    // Reads "purchase_return"; on failure nothing changes.
    Status load();
    Status loadFromText(const std::optional<QString> &storedText);
    void adopt(QList<PurchaseModel> lines);
    // After a clear.
    void clear() { adopt({}); }

    const QList<PurchaseModel> &lines() const { return m_lines; }
    // Lines whose purchase_date or invoice_no contains the text; the totals stay.
    void typedSearch(const QString &text);
    const QString &searchText() const { return m_searchText; }

    qsizetype shownCount() const { return qsizetype(m_shown.size()); }
    const PurchaseModel &shownLine(int row) const { return m_lines.at(m_shown[size_t(row)]); }
    qsizetype rowNumber(int row) const { return shownCount() - row; }
    QString shownCellText(int row, Column column) const;

    const Totals &totals() const { return m_totals; }

private:
    QList<PurchaseModel> m_lines;
    std::vector<LineId> m_shown;
    QString m_searchText;
    Totals m_totals;
};
