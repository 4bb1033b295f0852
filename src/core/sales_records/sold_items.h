#pragma once

#include "core/l10n/local_text.h"
#include "core/models/sales_models.h"
#include "core/records/returnable_list.h"
#include "core/returns/stored_history.h"
#include "core/sales/sale_money.h"
#include "core/utilities/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The sold-items list without its window: the loaded sale lines, the period
// chips, the search, the per-line figures, the totals of the shown lines and
// the selection of lines for a return. The screen only gathers input, calls
// these operations and shows what they give.
//
// A LineId is a position in lines(). Rows count from 0 at the top of the
// shown list.
class SoldItems : public ReturnableList {
public:
    // ----- Period chips ----------------------------------------------------

    enum class Period {
        RunningShift,
        Today,
        Yesterday,
        ThisMonth,
        LastMonth,
        ThisYear,
        LastYear,
        All
    };

    struct PeriodChip {
        Period period;
        LocalText label; // "TODAY", ...
    };

    // RUNNING SHIFT (only with users stored), TODAY, YESTERDAY, THIS MONTH,
    // LAST MONTH, THIS YEAR, LAST YEAR, ALL.
    static QList<PeriodChip> buildPeriodChips(bool hasUsers);

    // The text a chip puts into the search field: a day "yyyy-MM-dd", a month
    // "yyyy-MM", a year "yyyy", the shift id, or "" for ALL. Yesterday is the
    // calendar day before today; last month of January is December before.
    static QString periodSearchText(Period period, const QDateTime &now, const QString &shiftId);

    // ----- Per-line figures (unrounded) -----------------------------------

    struct Figures {
        double discount = 0.0; // per unit: price x discount_rate / 100
        double netPrice = 0.0; // price - discount
        double tax = 0.0;      // of the whole line
        double bill = 0.0;     // of the whole line
        double profit = 0.0;   // profit x item_qty
        // What the line adds to its sale's totals (SaleMoney).
        SaleMoney::LineFigures money;
    };

    // Tax-inclusive only when tax_inclusive is exactly "true".
    static bool isTaxInclusive(const SalesModel &line);
    static Figures figuresOf(const SalesModel &line);

    enum class Payment {
        Cash,
        Credit,
        Account,
        Card,
        Other
    };
    // The method without regard to case; any other text is Other.
    static Payment paymentOf(const QString &paymentMethod);

    // ----- Totals ----------------------------------------------------------

    struct Totals {
        qsizetype salesCount = 0; // shown lines, not invoices
        double cashTotal = 0.0;
        double creditTotal = 0.0;
        double accountTotal = 0.0;
        double cardTotal = 0.0;
        double billTotal = 0.0;
        double taxTotal = 0.0;
        double profitTotal = 0.0;

        bool operator==(const Totals &) const = default;
    };

    // The eight columns of the totals strip, in the order it shows them.
    enum class TotalColumn {
        Sales,
        Cash,
        Credit,
        Account,
        Card,
        TotalBill,
        Tax,
        Profit
    };
    static constexpr int totalColumnCount = 8;
    static LocalText totalLabel(TotalColumn column);
    // SALES as a whole number, the others with 2 decimals.
    static QString totalText(const Totals &totals, TotalColumn column);

    // ----- Table columns ---------------------------------------------------

    enum class Column {
        Biller,
        Date,
        InvoiceNo,
        Item,
        Price,
        Discount,
        Qty,
        TaxRate,
        TaxAmount,
        BillAmount,
        Profit,
        PaymentMethod
    };
    static constexpr int columnCount = 12;
    // "BILLER", ...
    static LocalText columnHeader(Column column);
    // Both names in one text, English over Arabic, as the header cells show it
    // in either language.
    static QString columnHeaderText(Column column);
    static int columnWidth(Column column);
    // The corner cell: "SL/RTN" over its Arabic form.
    static QString cornerText();
    static LocalText titleText();  // "SOLD ITEMS"
    static LocalText searchHint(); // "Search for sold items"

    // Money with 2 decimals, quantities with 3; C locale, halves away from zero.
    static QString moneyText(double value);
    static QString quantityText(double value);

    // ----- Loading ---------------------------------------------------------

    // A parsed store text: the lines newest first (by the text of sales_date,
    // lines of one moment in their stored order) and their figures.
    struct Loaded {
        QList<SalesModel> lines;
        std::vector<Figures> figures;
        std::vector<Payment> payments;
        // Per line, the sale it belongs to (same sales_id, invoice_no,
        // payment method and tax mode), numbered from 0 in the order the
        // sales first appear.
        std::vector<qsizetype> sales;
        qsizetype saleCount = 0;
        // Of the stored text the lines were read from (0: not known).
        quint64 generation = 0;
        // The lines are in the order loadedFrom() sorts them.
        bool newestFirst = false;
    };

    // Reads "sales" from the store as it keeps it (no copy of the text), with
    // its generation.
    static Result<StoredHistoryText> readStoredText();
    // Parses and sorts a stored "sales" text. Absent or "" gives no lines; a
    // text that is not a list of sale lines fails. Safe on any thread.
    static Result<Loaded> parseStoredText(const StoredHistoryText &stored);
    static Result<Loaded> parseStoredText(const std::optional<QString> &storedText);
    // The same for lines already parsed (what a return left stored).
    static Loaded loadedFrom(QList<SalesModel> stored);

    explicit SoldItems(bool hasUsers, Clock clock = {});

    // readStoredText + parseStoredText + adopt. On failure nothing changes and
    // the screen shows the message in a red toast.
    Status loadSales();
    Status loadFromText(const std::optional<QString> &storedText);
    // Takes the parsed lines; the selection is cleared (the ids are new). At
    // the first load with lines, shows today's (TODAY's filter, the chip
    // highlighted); at the first load without lines, shows nothing and leaves
    // the search text empty. A later load (after a return) runs the filter in
    // force again. Totals follow the shown lines.
    void adopt(Loaded loaded);
    // After a return cut from these lines: the returned ones taken out in
    // place, the shown lines and totals as the filter in force gives them
    // again, the lines now being of the text of `generation`.
    void dropLines(const QList<LineId> &ids, quint64 generation);

    bool isLoaded() const { return m_loaded; }
    // Every loaded line, newest first; a LineId is a position in it. line(),
    // figures() and the shown*() accessors below expect an id or row in range;
    // cellText(), showsCheckBox() and isRowSelected() check theirs.
    const QList<SalesModel> &lines() const { return m_lines; }
    const SalesModel &line(LineId id) const { return m_lines.at(id); }
    const Figures &figures(LineId id) const { return m_figures[size_t(id)]; }

    // ----- Filters ---------------------------------------------------------
    // Each filter replaces the shown lines (in the order of lines()), records
    // the text that the search field must show (searchText()) and clears the
    // selection. All matching is case-sensitive.

    const QList<PeriodChip> &periodChips() const { return m_chips; }
    // The highlighted chip; TODAY's index at creation.
    int selectedPeriod() const { return m_selectedPeriod; }
    int chipIndex(Period period) const; // -1 when there is no such chip

    // A chip tap: the chip's own period, whatever users appeared or vanished.
    // Date chips keep the lines whose sales_date begins with the chip's text;
    // RUNNING SHIFT keeps the lines whose shift_id equals `shiftId`; ALL keeps
    // every line. Totals are recomputed. Returns the field's new text; an
    // index out of range changes nothing and gives the current text.
    QString selectPeriod(int chipIndex, const QString &shiftId);

    // A change typed into the search field: lines whose sales_date, invoice_no
    // or biller_name contains the text. The totals stay as they were (the
    // calculator button brings them in line), except that an emptied field
    // totals every line and an empty view shows zero totals.
    void typedSearch(const QString &text);

    // A tap on the invoice cell of a shown row: that sale alone (same
    // invoice_no and sales_id); it becomes the opened invoice. Totals are
    // recomputed. Returns the field's new text (the invoice number).
    QString openInvoice(int row);

    // A tap on the date cell of a shown row: the lines of that day. Totals are
    // recomputed; the opened invoice stays. Returns the field's new text.
    QString showDay(int row);

    // Runs the filter in force again over lines() (after lines were reloaded
    // or returned); totals are recomputed.
    void reapplyFilter();

    // The text of the filter in force, as the search field shows it.
    const QString &searchText() const { return m_searchText; }
    // The sales_id of the invoice last opened by openInvoice(), "" before.
    const QString &shownSalesId() const { return m_shownSalesId; }

    // ----- Shown lines -----------------------------------------------------

    const SalesModel &shownLine(int row) const { return m_lines.at(shownId(row)); }
    const Figures &shownFigures(int row) const { return m_figures[size_t(shownId(row))]; }
    // Copies of the shown lines, in order (for the documents and reports).
    QList<SalesModel> shownRecords() const;

    // The text of one cell, as the table shows it; "" for a row out of range.
    QString cellText(int row, Column column) const;
    QString cellAt(int row, int column) const override { return cellText(row, Column(column)); }

    // The invoice view: the shown list is not empty and its first line's
    // invoice_no equals the search text exactly.
    bool isInvoiceView() const;
    // The row header of a line of the opened invoice carries a check box.
    bool showsCheckBox(int row) const override;

    // ----- Selection (for a return) ---------------------------------------
    // The long press picks the shown lines whose sales_id is shownSalesId().

    // Copies of the selected lines with sales_return_date set to the moment
    // each was selected ("yyyy-MM-dd HH:mm:ss").
    QList<SalesModel> selectedCopies() const;

    // ----- Totals of the shown lines ---------------------------------------

    const Totals &totals() const { return m_totals; }
    QStringList totalTexts() const override { return totalTextsOf(*this); }
    // The calculator button, and after a return or clearing: totals of the
    // shown lines; zero when none is shown. The bill and the tax are counted
    // sale by sale, each sale's shown lines figured as its receipt figures
    // them (SaleMoney), so that a day's total is what its receipts add up to.
    void calculateTotals();

private:
    enum class FilterKind {
        None,
        Prefix,
        Shift,
        All,
        Typed,
        Invoice
    };

    void runFilter();
    void setFilter(FilterKind kind, const QString &text);
    Totals totalsOfShown() const;
    bool isOfOpenedInvoice(LineId id) const override;

    QList<PeriodChip> m_chips;
    int m_selectedPeriod = -1;
    bool m_loaded = false;

    QList<SalesModel> m_lines;
    std::vector<Figures> m_figures;
    std::vector<Payment> m_payments;
    std::vector<qsizetype> m_sales;
    qsizetype m_saleCount = 0;
    // Sorted newest first: a day's, month's or year's lines lie together.
    bool m_newestFirst = false;
    mutable std::vector<qsizetype> m_saleSlot; // per sale, for the totals; -1 between them

    FilterKind m_filterKind = FilterKind::None;
    QString m_searchText;
    QString m_shownSalesId;
    QString m_invoiceNo;
    QString m_shiftId;

    Totals m_totals;
};
