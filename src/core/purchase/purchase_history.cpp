/*
 * Holds the purchase report's state: the loaded lines, the ids the current filter shows, the
 * opened purchase and the totals, next to the static figures and cell texts the table reads.
 * Loading reads and decodes the stored text, sorts it newest first and hands it to adopt, which
 * resets the selection and reruns the period chip; dropLines goes through adopt the same way after
 * a return. Every filter goes through setFilter, which records the kind and text, rebuilds m_shown
 * with runFilter and clears the selection. Totals change only in calculateSearch (shown ids) or
 * calculatePurchase (every line), so each filter entry chooses which one follows it.
 */
#include "core/purchase/purchase_history.h"

#include "core/purchase/purchase_checkout.h"
#include "core/returns/known_history.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"

#include <algorithm>

namespace {

// Pairs a source text with the same "PurchaseHistory" context the QT_TRANSLATE_NOOP markers use,
// so the lookup finds the marked entries.
LocalText purchaseHistoryText(const char *source)
{
    return {"PurchaseHistory", source};
}

using Fit = RecordColumn::Fit;

// In the order of PurchaseHistory::Column.
const RecordColumn purchaseHistoryColumnList[PurchaseHistory::columnCount] = {
    {QT_TRANSLATE_NOOP("PurchaseHistory", "SUPPLIER"), 180, Fit::Elide},
    {QT_TRANSLATE_NOOP("PurchaseHistory", "INVOICE#"), 100, Fit::Whole, false, true},
    {QT_TRANSLATE_NOOP("PurchaseHistory", "DATE"), 130},
    {QT_TRANSLATE_NOOP("PurchaseHistory", "VAT NUMBER"), 160},
    {QT_TRANSLATE_NOOP("PurchaseHistory", "ITEM "), 250, Fit::Stretch, true},
    {QT_TRANSLATE_NOOP("PurchaseHistory", "COST"), 100},
    {QT_TRANSLATE_NOOP("PurchaseHistory", "QTY"), 100},
    {QT_TRANSLATE_NOOP("PurchaseHistory", "TAX%"), 100},
    {QT_TRANSLATE_NOOP("PurchaseHistory", "TAX AMT"), 100},
    {QT_TRANSLATE_NOOP("PurchaseHistory", "BILL AMT"), 100},
    {QT_TRANSLATE_NOOP("PurchaseHistory", "PAYMENT METHOD"), 170},
};
// RecordColumns keeps a span over the array rather than a copy, so the array must live as long as
// the table; both being namespace-scope constants keeps that true.
const RecordColumns purchaseHistoryColumnTable("PurchaseHistory", purchaseHistoryColumnList);

// The totals strip's labels; their order must match TotalColumn and the member table in totalText,
// since both are indexed by the same int(column).
const RecordColumn purchaseHistoryTotalList[PurchaseHistory::totalColumnCount] = {
    {QT_TRANSLATE_NOOP("PurchaseHistory", "PURCHASE")}, {QT_TRANSLATE_NOOP("PurchaseHistory", "CASH")},
    {QT_TRANSLATE_NOOP("PurchaseHistory", "ACCOUNT")},  {QT_TRANSLATE_NOOP("PurchaseHistory", "TOTAL BILL")},
    {QT_TRANSLATE_NOOP("PurchaseHistory", "TAX")},
};
const RecordColumns purchaseHistoryTotalTable("PurchaseHistory", purchaseHistoryTotalList);

// Case-sensitive substring test on the date or the invoice number, used by the Contains filter.
bool matchesTyped(const PurchaseModel &line, const QString &text)
{
    return line.purchaseDate.contains(text) || line.invoiceNo.contains(text);
}

} // namespace

// ----- Figures ------------------------------------------------------------------

double PurchaseHistory::lineTax(const PurchaseModel &line)
{
    // Example: cost 50, tax rate 5, quantity 3 gives 50 x 5 / 100 = 2.5 per unit, times 3 = 7.5.
    return line.cost * line.taxRate / 100.0 * line.itemQty;
}

double PurchaseHistory::lineBill(const PurchaseModel &line)
{
    // Same example: (50 + 2.5) x 3 = 157.5, so the bill always equals cost x qty plus lineTax.
    return (line.cost + line.cost * line.taxRate / 100.0) * line.itemQty;
}

namespace {

// Each line raises the count, the total bill and the tax; its bill reaches cash or account only on
// an exact match with the checkout's constant, so any other method appears in neither.
void addPurchaseLine(PurchaseHistory::Totals &totals, const PurchaseModel &line)
{
    const double bill = PurchaseHistory::lineBill(line);
    ++totals.purchaseCount;
    if (line.paymentMethod == QLatin1String(PurchaseCheckout::cashMethod))
        totals.cashAmount += bill;
    else if (line.paymentMethod == QLatin1String(PurchaseCheckout::accountMethod))
        totals.accountAmount += bill;
    totals.totalBillAmount += bill;
    totals.taxAmount += PurchaseHistory::lineTax(line);
}

} // namespace

// Sums only the lines at the given ids, in their order; each id must be a valid index into lines.
PurchaseHistory::Totals PurchaseHistory::totalsOf(const QList<PurchaseModel> &lines, const std::vector<LineId> &ids)
{
    Totals totals;
    for (const LineId id : ids)
        addPurchaseLine(totals, lines.at(id));
    return totals;
}

PurchaseHistory::Totals PurchaseHistory::totalsOf(const QList<PurchaseModel> &lines)
{
    Totals totals;
    for (const PurchaseModel &line : lines)
        addPurchaseLine(totals, line);
    return totals;
}

QString PurchaseHistory::totalText(const Totals &totals, TotalColumn column)
{
    // In the order of TotalColumn; PURCHASE is the count.
    static constexpr double Totals::*money[totalColumnCount] = {nullptr, &Totals::cashAmount, &Totals::accountAmount,
                                                                &Totals::totalBillAmount, &Totals::taxAmount};
    return column == TotalColumn::Purchase ? QString::number(totals.purchaseCount)
                                           : SoldItems::moneyText(totals.*money[int(column)]);
}

// ----- Table ----------------------------------------------------------------------

QString PurchaseHistory::cornerText()
{
    // The report uses the sold-items list's corner text unchanged.
    return SoldItems::cornerText();
}

LocalText PurchaseHistory::titleText()
{
    return purchaseHistoryText(QT_TRANSLATE_NOOP("PurchaseHistory", "PURCHASED ITEMS"));
}

LocalText PurchaseHistory::searchHint()
{
    return purchaseHistoryText(QT_TRANSLATE_NOOP("PurchaseHistory", "Search for purchased items"));
}

// Text columns come back verbatim; numeric ones go through SoldItems formatting, the tax rate
// included, and TAX AMT and BILL AMT are computed here rather than stored.
QString PurchaseHistory::cellText(const PurchaseModel &line, Column column)
{
    switch (column) {
    case Column::Supplier:
        return line.supplierName;
    case Column::InvoiceNo:
        return line.invoiceNo;
    case Column::Date:
        return line.purchaseDate;
    case Column::VatNumber:
        return line.vatNumber;
    case Column::Item:
        return line.item;
    case Column::Cost:
        return SoldItems::moneyText(line.cost);
    case Column::Qty:
        return SoldItems::quantityText(line.itemQty);
    case Column::TaxRate:
        return SoldItems::moneyText(line.taxRate);
    case Column::TaxAmount:
        return SoldItems::moneyText(lineTax(line));
    case Column::BillAmount:
        return SoldItems::moneyText(lineBill(line));
    case Column::PaymentMethod:
        return line.paymentMethod;
    }
    // Reached only for a value outside the Column enum.
    return QString();
}

// ----- Loading ------------------------------------------------------------------------

Result<StoredHistoryText> PurchaseHistory::readStoredText()
{
    return KnownHistory<PurchaseModel>::readStored(QLatin1String(StoreKeys::purchase));
}

bool PurchaseHistory::isNewer(const PurchaseModel &a, const PurchaseModel &b)
{
    // Compares the date texts as strings, so newest-first holds only while the stored date format
    // sorts the same way as time does.
    return a.purchaseDate > b.purchaseDate;
}

void PurchaseHistory::sortNewestFirst(QList<PurchaseModel> &lines)
{
    // stable_sort keeps lines with equal dates in their stored order, which a plain sort would not
    // promise.
    std::stable_sort(lines.begin(), lines.end(), &isNewer);
}

Result<QList<PurchaseModel>> PurchaseHistory::parseStoredText(const StoredHistoryText &stored)
{
    // Both overloads sort only on success; a failed Result is returned untouched.
    Result<QList<PurchaseModel>> parsed = KnownHistory<PurchaseModel>::decodeRemembering(stored);
    if (parsed)
        sortNewestFirst(*parsed);
    return parsed;
}

Result<QList<PurchaseModel>> PurchaseHistory::parseStoredText(const std::optional<QString> &storedText)
{
    Result<QList<PurchaseModel>> parsed = PurchaseModel::listFromText(storedText);
    if (parsed)
        sortNewestFirst(*parsed);
    return parsed;
}

// The two constant tables go to the base by reference; the chips come from the sold-items list's
// builder.
PurchaseHistory::PurchaseHistory(Clock clock)
    : RecordListOf(purchaseHistoryColumnTable, purchaseHistoryTotalTable, std::move(clock)),
      m_chips(SoldItems::buildPeriodChips(false))
{
}

Status PurchaseHistory::load()
{
    // Any read or parse failure returns before adopt, so lines, selection, generation and totals
    // stay as they were.
    const auto stored = readStoredText();
    if (!stored)
        return Status::failure(stored.error());
    Result<QList<PurchaseModel>> parsed = parseStoredText(*stored);
    if (!parsed)
        return Status::failure(parsed.error());
    // The stored generation goes with the lines; loadFromText below leaves it at the default 0.
    adopt(std::move(*parsed), stored->generation);
    return Status();
}

Status PurchaseHistory::loadFromText(const std::optional<QString> &storedText)
{
    Result<QList<PurchaseModel>> parsed = parseStoredText(storedText);
    if (!parsed)
        return Status::failure(parsed.error());
    adopt(std::move(*parsed));
    return Status();
}

void PurchaseHistory::dropLines(const QList<LineId> &ids, quint64 generation)
{
    // Moves the lines out instead of copying them, erases the returned ids, then adopts the rest
    // as a later load so the chip reruns and every line is totaled.
    QList<PurchaseModel> kept = std::move(m_lines);
    eraseIds(kept, sortedIds(ids, kept.size()));
    adopt(std::move(kept), generation);
}

void PurchaseHistory::adopt(QList<PurchaseModel> lines, quint64 generation)
{
    // Read before m_loaded is set, so only the very first adopt takes the first-load branch.
    const bool first = !m_loaded;
    m_loaded = true;
    m_generation = generation;
    m_lines = std::move(lines);
    // Positions shift with the new list, so any selection kept by id would point at other lines.
    resetSelection(m_lines.size());
    if (first) {
        // Nothing stored: the field stays empty and the table has no lines.
        if (m_lines.isEmpty())
            return;
        // On the first load selectPeriod already totals the shown lines; a later load goes on to
        // total every line instead.
        selectPeriod(m_selectedPeriod);
        return;
    }
    selectPeriod(m_selectedPeriod);
    calculatePurchase();
}

void PurchaseHistory::clear()
{
    // m_loaded, the chip, the filter kind and the search text are kept; totals of an empty list
    // are all zeros.
    m_generation = 0;
    m_lines.clear();
    m_shown.clear();
    resetSelection(0);
    calculatePurchase();
}

// ----- Filters --------------------------------------------------------------------------

void PurchaseHistory::setFilter(FilterKind kind, const QString &text)
{
    // Every filter replaces m_shown rather than narrowing the previous result.
    m_filterKind = kind;
    m_searchText = text;
    runFilter();
    clearSelection();
}

void PurchaseHistory::runFilter()
{
    m_shown.clear();
    // Ids are visited in increasing order, so m_shown follows lines(), newest first.
    for (LineId id = 0; id < m_lines.size(); ++id) {
        const PurchaseModel &l = m_lines.at(id);
        bool keep = false;
        switch (m_filterKind) {
        case FilterKind::Prefix:
            keep = l.purchaseDate.startsWith(m_searchText);
            break;
        case FilterKind::Contains:
            keep = matchesTyped(l, m_searchText);
            break;
        case FilterKind::Invoice:
            // Needs m_selectedPurchaseId already set, which openInvoice does before calling
            // setFilter.
            keep = l.invoiceNo.contains(m_searchText) && l.purchaseId.contains(m_selectedPurchaseId);
            break;
        }
        if (keep)
            m_shown.push_back(id);
    }
}

QString PurchaseHistory::selectPeriod(int chipIndex)
{
    // An index out of range returns the current field text and leaves chip, filter and totals as
    // they were.
    if (chipIndex < 0 || chipIndex >= m_chips.size())
        return m_searchText;
    m_selectedPeriod = chipIndex;
    // The chip's text depends on now(), so the same chip can keep different lines on another day.
    const QString text = SoldItems::periodSearchText(m_chips.at(chipIndex).period, now(), QString());
    setFilter(FilterKind::Prefix, text);
    calculateSearch();
    return text;
}

void PurchaseHistory::typedSearch(const QString &text)
{
    setFilter(FilterKind::Contains, text);
    // A non-empty text leaves the totals from before; only an emptied field totals every line
    // again.
    if (text.isEmpty())
        calculatePurchase();
}

QString PurchaseHistory::showDay(int row)
{
    if (row < 0 || row >= shownCount())
        return m_searchText;
    // Keeps the date text up to its first space; a date with no space is used whole. The Contains
    // filter then also keeps lines whose invoice number contains that text.
    const QString day = shownLine(row).purchaseDate.section(QLatin1Char(' '), 0, 0);
    setFilter(FilterKind::Contains, day);
    calculateSearch();
    return day;
}

QString PurchaseHistory::openInvoice(int row)
{
    if (row < 0 || row >= shownCount())
        return m_searchText;
    const PurchaseModel &l = shownLine(row);
    // Set before setFilter, because runFilter's Invoice case reads it.
    m_selectedPurchaseId = l.purchaseId;
    const QString invoiceNo = l.invoiceNo;
    setFilter(FilterKind::Invoice, invoiceNo);
    calculateSearch();
    return invoiceNo;
}

bool PurchaseHistory::showsCheckBox(int row) const
{
    if (row < 0 || row >= shownCount())
        return false;
    const PurchaseModel &l = shownLine(row);
    // m_selectedPurchaseId is never cleared in the shown code, so the search text must also still
    // equal this invoice number; after a chip or typed search no row shows a check box.
    return !m_selectedPurchaseId.isEmpty() && l.invoiceNo == m_searchText && l.purchaseId == m_selectedPurchaseId;
}

// ----- Selection ------------------------------------------------------------------------

bool PurchaseHistory::isOfOpenedInvoice(LineId id) const
{
    // Goes by purchaseId alone, whatever the current search text.
    return !m_selectedPurchaseId.isEmpty() && m_lines.at(id).purchaseId == m_selectedPurchaseId;
}

QList<PurchaseModel> PurchaseHistory::selectedLines() const
{
    return picked(m_lines);
}

QList<PurchaseModel> PurchaseHistory::selectedCopies() const
{
    return picked(m_lines, &PurchaseModel::purchaseReturnDate);
}

// ----- Totals -------------------------------------------------------------------------------

void PurchaseHistory::calculateSearch()
{
    // Totals only the ids the current filter shows.
    m_totals = totalsOf(m_lines, m_shown);
}

void PurchaseHistory::calculatePurchase()
{
    // Totals every loaded line, whatever is shown.
    m_totals = totalsOf(m_lines);
}
