#pragma once

#include "core/l10n/local_text.h"
#include "core/models/purchase_models.h"
#include "core/records/returnable_list.h"
#include "core/returns/stored_history.h"
#include "core/sales_records/sold_items.h"
#include "core/utilities/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The purchase report without its window: the stored purchase lines, the
// period chips (the sold-items list's own), the search, the per-line figures,
// the totals and the lines picked for a return to the supplier.
//
// A LineId is a position in lines(). Rows count from 0 at the top of the shown
// list.
class PurchaseHistory : public RecordListOf<PurchaseHistory, ReturnableList> {
public:
    using Period = SoldItems::Period;

    // ----- Figures (unrounded, real arithmetic) ---------------------------

    // cost x tax_rate / 100 x item_qty
    static double lineTax(const PurchaseModel &line);
    // (cost + cost x tax_rate / 100) x item_qty
    static double lineBill(const PurchaseModel &line);

    // The payment methods are compared exactly, letter case counting: "CASH"
    // counts only in the count, the bill and the tax.
    struct Totals {
        qsizetype purchaseCount = 0;
        double cashAmount = 0.0;
        double accountAmount = 0.0;
        double totalBillAmount = 0.0;
        double taxAmount = 0.0;

        bool operator==(const Totals &) const = default;
    };
    static Totals totalsOf(const QList<PurchaseModel> &lines, const std::vector<LineId> &ids);
    static Totals totalsOf(const QList<PurchaseModel> &lines);

    enum class TotalColumn {
        Purchase,
        Cash,
        Account,
        TotalBill,
        Tax
    };
    static constexpr int totalColumnCount = 5;
    // PURCHASE as a whole number, the others with 2 decimals.
    static QString totalText(const Totals &totals, TotalColumn column);

    // ----- Table ------------------------------------------------------------

    enum class Column {
        Supplier,
        InvoiceNo,
        Date,
        VatNumber,
        Item,
        Cost,
        Qty,
        TaxRate,
        TaxAmount,
        BillAmount,
        PaymentMethod
    };
    static constexpr int columnCount = 11;
    static QString cornerText();   // "SL/RTN" over its Arabic form
    static LocalText titleText();  // "PURCHASED ITEMS"
    static LocalText searchHint(); // "Search for purchased items"
    static QString cellText(const PurchaseModel &line, Column column);

    // ----- Loading ------------------------------------------------------------

    // Reads "purchase" from the store as it keeps it (no copy of the text),
    // with its generation.
    static Result<StoredHistoryText> readStoredText();
    // Absent or "" gives no lines; a text that is not a list of purchase lines
    // fails. Newest purchase_date first, equal dates in their stored order.
    static Result<QList<PurchaseModel>> parseStoredText(const StoredHistoryText &stored);
    static Result<QList<PurchaseModel>> parseStoredText(const std::optional<QString> &storedText);
    // Newest purchase_date first; stable.
    static void sortNewestFirst(QList<PurchaseModel> &lines);
    // The order of sortNewestFirst: `a` bought later than `b`.
    static bool isNewer(const PurchaseModel &a, const PurchaseModel &b);

    explicit PurchaseHistory(Clock clock = {});

    // On failure nothing changes.
    Status load();
    Status loadFromText(const std::optional<QString> &storedText);
    // Takes sorted lines; the selection is cleared (the ids are new). The
    // first load with lines shows TODAY's and totals them; a later load runs
    // the chip in force again and totals every line (after a return).
    void adopt(QList<PurchaseModel> lines, quint64 generation = 0);
    // After a return cut from these lines: the returned ones taken out in
    // place, as a later load, the lines now being of the text of `generation`.
    void dropLines(const QList<LineId> &ids, quint64 generation);
    // After a clear: no lines, five zeros; the chip and the field stay.
    void clear();

    bool isLoaded() const { return m_loaded; }
    const QList<PurchaseModel> &lines() const { return m_lines; }
    const PurchaseModel &line(LineId id) const { return m_lines.at(id); }

    // ----- Filters ------------------------------------------------------------
    // Each filter replaces the shown lines (in the order of lines()), records
    // the text the search field must show and clears the selection.

    const QList<SoldItems::PeriodChip> &periodChips() const { return m_chips; }
    int selectedPeriod() const { return m_selectedPeriod; }
    // A chip keeps the lines whose purchase_date begins with its text; ALL
    // keeps every line. Totals follow. Returns the field's new text; an index
    // out of range changes nothing.
    QString selectPeriod(int chipIndex);
    // Typed: purchase_date or invoice_no contains the text (letter case
    // counting). Totals stay, except that an emptied field totals every line.
    void typedSearch(const QString &text);
    // SUPPLIER cell: the lines of the row's day. Totals follow.
    QString showDay(int row);
    // INVOICE# cell: that purchase alone; it becomes the opened purchase.
    QString openInvoice(int row);
    const QString &searchText() const { return m_searchText; }
    const QString &selectedPurchaseId() const { return m_selectedPurchaseId; }

    // ----- Shown lines --------------------------------------------------------

    const PurchaseModel &shownLine(int row) const { return m_lines.at(shownId(row)); }
    // The row is a line of the opened purchase: it carries a check box.
    bool showsCheckBox(int row) const override;

    // ----- Selection ------------------------------------------------------------
    // The long press picks the shown lines of the opened purchase.

    // The selected lines as loaded, in the order they were picked.
    QList<PurchaseModel> selectedLines() const;
    // The same, each with purchase_return_date set to when it was picked.
    QList<PurchaseModel> selectedCopies() const;

    // ----- Totals ---------------------------------------------------------------

    const Totals &totals() const { return m_totals; }
    // The calculator icon: totals of the shown lines.
    void calculateSearch();
    // Totals of every line.
    void calculatePurchase();

private:
    enum class FilterKind {
        Prefix,
        Contains,
        Invoice
    };
    void setFilter(FilterKind kind, const QString &text);
    void runFilter();
    bool isOfOpenedInvoice(LineId id) const override;

    QList<SoldItems::PeriodChip> m_chips;
    int m_selectedPeriod = 0;
    bool m_loaded = false;

    QList<PurchaseModel> m_lines;

    FilterKind m_filterKind = FilterKind::Contains;
    QString m_searchText;
    QString m_selectedPurchaseId;

    Totals m_totals;
};
