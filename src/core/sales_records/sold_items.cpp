/*
 * Keeps the sold-items list: the stored sales, newest first after loadedFrom, with each line's
 * figures, payment method and sale number held in vectors parallel to the lines. Loading builds a
 * Loaded through loadedFrom and hands it to adopt, which fills these vectors and, while no filter
 * is set, shows today's lines. Each way of choosing lines (period chips, typed search, an opened
 * invoice, a day) sets the filter kind and text, runs runFilter to rebuild the shown positions and
 * then takes totalsOfShown, which adds the shown lines sale by sale as receipts do. dropLines
 * removes lines from every parallel vector with the same sorted positions.
 */
#include "core/sales_records/sold_items.h"

#include "core/catalogue/number_text.h"
#include "core/returns/known_history.h"
#include "core/sales/sale_money.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"

#include <QDate>
#include <QHash>
#include <QStringMatcher>

#include <algorithm>
#include <numeric>

namespace {

// Numbers the sales of `lines` in the order they first appear. A sale's lines
// share its sales_id and invoice_no, and also its payment method and tax
// mode; lines that differ in those are counted apart.
qsizetype numberSales(const QList<SalesModel> &lines, std::vector<qsizetype> &sales)
{
    // Two lines belong to one sale only when all four of these match. The key below joins the same
    // four, so the fast path and the look-up agree.
    const auto sameSale = [](const SalesModel &a, const SalesModel &b) {
        return a.salesId == b.salesId && a.invoiceNo == b.invoiceNo
               && SoldItems::paymentOf(a.paymentMethod) == SoldItems::paymentOf(b.paymentMethod)
               && SoldItems::isTaxInclusive(a) == SoldItems::isTaxInclusive(b);
    };
    // Maps a sale's key to its number. Numbers are handed out as numbers.size(), so the first sale
    // seen is 0 and the next new one 1. Example: keys A, A, B, A give 0, 0, 1, 0 and a count of 2.
    QHash<QString, qsizetype> numbers;
    sales.clear();
    sales.reserve(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const SalesModel &l = lines.at(i);
        // A sale's lines mostly come one after another: no look-up for those.
        if (i > 0 && sameSale(l, lines.at(i - 1))) {
            // Repeats the previous line's number; sales cannot be empty here, since the line at i
            // - 1 already pushed one.
            sales.push_back(sales.back());
            continue;
        }
        // The separator keeps sales id "1" with invoice "23" apart from "12" with "3", unless a
        // field itself holds that character. The last two characters are the payment's enum value
        // as a digit and i or e for the tax mode.
        const QChar separator(0x1F);
        const QString key = l.salesId + separator + l.invoiceNo + separator
                            + QChar(u'0' + int(SoldItems::paymentOf(l.paymentMethod)))
                            + (SoldItems::isTaxInclusive(l) ? u'i' : u'e');
        auto it = numbers.constFind(key);
        if (it == numbers.constEnd())
            it = numbers.insert(key, numbers.size());
        sales.push_back(it.value());
    }
    // The number of distinct sales, one more than the highest number given; totalsOfShown sizes
    // its slot table by it.
    return numbers.size();
}

QString fourDigits(int n)
{
    // Pads with leading zeros to at least four digits, so 987 gives "0987" and the text still
    // matches a stored date as a prefix.
    return QString::number(n).rightJustified(4, QLatin1Char('0'));
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString dayText(const QDate &d)
{
    // Built from the parts rather than through a locale, so the text matches the start of a stored
    // "yyyy-MM-dd HH:mm:ss" sales_date.
    return fourDigits(d.year()) + QLatin1Char('-') + twoDigits(d.month()) + QLatin1Char('-') + twoDigits(d.day());
}

QString monthText(int year, int month)
{
    return fourDigits(year) + QLatin1Char('-') + twoDigits(month);
}

LocalText soldItemsText(const char *source)
{
    return {"SoldItems", source};
}

using Fit = RecordColumn::Fit;

// In the order of SoldItems::Column.
const RecordColumn soldItemsColumnList[SoldItems::columnCount] = {
    {QT_TRANSLATE_NOOP("SoldItems", "BILLER"), 130, Fit::Elide},
    {QT_TRANSLATE_NOOP("SoldItems", "DATE"), 130},
    {QT_TRANSLATE_NOOP("SoldItems", "INVOICE NO"), 120, Fit::Whole, false, true},
    {QT_TRANSLATE_NOOP("SoldItems", "ITEM"), 250, Fit::Stretch, true},
    {QT_TRANSLATE_NOOP("SoldItems", "PRICE"), 100},
    {QT_TRANSLATE_NOOP("SoldItems", "DISCOUNT"), 100},
    {QT_TRANSLATE_NOOP("SoldItems", "QTY"), 100},
    {QT_TRANSLATE_NOOP("SoldItems", "TAX%"), 100},
    {QT_TRANSLATE_NOOP("SoldItems", "TAX AMT"), 100},
    {QT_TRANSLATE_NOOP("SoldItems", "BILL AMT"), 100},
    {QT_TRANSLATE_NOOP("SoldItems", "PROFIT"), 100},
    {QT_TRANSLATE_NOOP("SoldItems", "PAYMENT METHOD"), 170},
};
const RecordColumns soldItemsColumnTable("SoldItems", soldItemsColumnList);

const RecordColumn soldItemsTotalList[SoldItems::totalColumnCount] = {
    {QT_TRANSLATE_NOOP("SoldItems", "SALES")},  {QT_TRANSLATE_NOOP("SoldItems", "CASH")},
    {QT_TRANSLATE_NOOP("SoldItems", "CREDIT")}, {QT_TRANSLATE_NOOP("SoldItems", "ACCOUNT")},
    {QT_TRANSLATE_NOOP("SoldItems", "CARD")},   {QT_TRANSLATE_NOOP("SoldItems", "TOTAL BILL")},
    {QT_TRANSLATE_NOOP("SoldItems", "TAX")},    {QT_TRANSLATE_NOOP("SoldItems", "PROFIT")},
};
const RecordColumns soldItemsTotalTable("SoldItems", soldItemsTotalList);

} // namespace

// ----- Period chips ---------------------------------------------------------

QList<SoldItems::PeriodChip> SoldItems::buildPeriodChips(bool hasUsers)
{
    QList<PeriodChip> chips;
    // The running-shift chip exists only with users, and it comes first, so every later chip's
    // index moves by one. chipIndex finds a period's index rather than assuming it.
    if (hasUsers)
        chips.append({Period::RunningShift, soldItemsText(QT_TRANSLATE_NOOP("SoldItems", "RUNNING SHIFT"))});
    chips.append({Period::Today, soldItemsText(QT_TRANSLATE_NOOP("SoldItems", "TODAY"))});
    chips.append({Period::Yesterday, soldItemsText(QT_TRANSLATE_NOOP("SoldItems", "YESTERDAY"))});
    chips.append({Period::ThisMonth, soldItemsText(QT_TRANSLATE_NOOP("SoldItems", "THIS MONTH"))});
    chips.append({Period::LastMonth, soldItemsText(QT_TRANSLATE_NOOP("SoldItems", "LAST MONTH"))});
    chips.append({Period::ThisYear, soldItemsText(QT_TRANSLATE_NOOP("SoldItems", "THIS YEAR"))});
    chips.append({Period::LastYear, soldItemsText(QT_TRANSLATE_NOOP("SoldItems", "LAST YEAR"))});
    chips.append({Period::All, soldItemsText(QT_TRANSLATE_NOOP("SoldItems", "ALL"))});
    return chips;
}

// Returns the sales_date prefix that a period's lines share: "yyyy-MM-dd" for a day, "yyyy-MM" for
// a month, "yyyy" for a year. It returns the shift id for the running shift and a null text for
// All.
QString SoldItems::periodSearchText(Period period, const QDateTime &now, const QString &shiftId)
{
    const QDate today = now.date();
    switch (period) {
    case Period::RunningShift:
        return shiftId;
    case Period::Today:
        return dayText(today);
    case Period::Yesterday:
        // The calendar day, not 24 hours back: the clock change days have 23 or 25.
        return dayText(today.addDays(-1));
    case Period::ThisMonth:
        return monthText(today.year(), today.month());
    case Period::LastMonth:
        // The month before January is December of the year before.
        return today.month() == 1 ? monthText(today.year() - 1, 12) : monthText(today.year(), today.month() - 1);
    case Period::ThisYear:
        return fourDigits(today.year());
    case Period::LastYear:
        return fourDigits(today.year() - 1);
    case Period::All:
        break;
    }
    return QString();
}

// ----- Figures --------------------------------------------------------------

bool SoldItems::isTaxInclusive(const SalesModel &line)
{
    return SaleMoney::isTaxInclusive(line.taxInclusive);
}

SoldItems::Figures SoldItems::figuresOf(const SalesModel &line)
{
    const SaleMoney::LineFigures money =
        SaleMoney::lineFigures(line.price, line.itemQty, line.discountRate, line.taxRate, isTaxInclusive(line));
    Figures f;
    f.discount = money.unitDiscount;
    f.netPrice = money.unitNet;
    f.tax = money.tax;
    f.bill = money.bill;
    // line.profit is taken per unit and scaled by the quantity: a profit of 2.5 with a quantity of
    // 4 gives 10. The other figures come from SaleMoney::lineFigures, kept whole in f.money so
    // that a sale's lines can be added as a receipt.
    f.profit = line.profit * line.itemQty;
    f.money = money;
    return f;
}

SoldItems::Payment SoldItems::paymentOf(const QString &paymentMethod)
{
    // Each comparison ignores case but needs the whole text, so "Cash" and "CASH" give Cash, while
    // " cash" or an empty method give Other.
    if (paymentMethod.compare(QLatin1String("cash"), Qt::CaseInsensitive) == 0)
        return Payment::Cash;
    if (paymentMethod.compare(QLatin1String("credit"), Qt::CaseInsensitive) == 0)
        return Payment::Credit;
    if (paymentMethod.compare(QLatin1String("account"), Qt::CaseInsensitive) == 0)
        return Payment::Account;
    if (paymentMethod.compare(QLatin1String("card"), Qt::CaseInsensitive) == 0)
        return Payment::Card;
    return Payment::Other;
}

// ----- Texts ----------------------------------------------------------------

LocalText SoldItems::totalLabel(TotalColumn column)
{
    return soldItemsTotalTable.header(int(column));
}

QString SoldItems::totalText(const Totals &totals, TotalColumn column)
{
    // In the order of TotalColumn; SALES is the count.
    static constexpr double Totals::*money[totalColumnCount] = {nullptr,
                                                                &Totals::cashTotal,
                                                                &Totals::creditTotal,
                                                                &Totals::accountTotal,
                                                                &Totals::cardTotal,
                                                                &Totals::billTotal,
                                                                &Totals::taxTotal,
                                                                &Totals::profitTotal};
    // Sales is answered before the table is read, so its null member pointer is never followed;
    // every other column reads the double its entry points to.
    return column == TotalColumn::Sales ? QString::number(totals.salesCount) : moneyText(totals.*money[int(column)]);
}

LocalText SoldItems::columnHeader(Column column)
{
    return soldItemsColumnTable.header(int(column));
}

QString SoldItems::columnHeaderText(Column column)
{
    return soldItemsColumnTable.headerText(int(column));
}

int SoldItems::columnWidth(Column column)
{
    return soldItemsColumnTable.width(int(column));
}

QString SoldItems::cornerText()
{
    return RecordColumns::bothForms(soldItemsText(QT_TRANSLATE_NOOP("SoldItems", "SL/RTN")));
}

LocalText SoldItems::titleText()
{
    return soldItemsText(QT_TRANSLATE_NOOP("SoldItems", "SOLD ITEMS"));
}

LocalText SoldItems::searchHint()
{
    return soldItemsText(QT_TRANSLATE_NOOP("SoldItems", "Search for sold items"));
}

QString SoldItems::moneyText(double value)
{
    return fixedText(value, 2);
}

QString SoldItems::quantityText(double value)
{
    return fixedText(value, 3);
}

// ----- Loading --------------------------------------------------------------

Result<StoredHistoryText> SoldItems::readStoredText()
{
    return KnownHistory<SalesModel>::readStored(QLatin1String(StoreKeys::sales));
}

namespace {

Result<SoldItems::Loaded> loadedOrFailure(Result<QList<SalesModel>> parsed)
{
    // A parse error gets the same leading words that loadSales gives a read error.
    if (!parsed)
        return Result<SoldItems::Loaded>::failure(
            QStringLiteral("The stored sales cannot be read: %1").arg(parsed.error()));
    return SoldItems::loadedFrom(std::move(parsed).value());
}

} // namespace

Result<SoldItems::Loaded> SoldItems::parseStoredText(const StoredHistoryText &stored)
{
    // Only the stored form carries a generation; the overload that parses plain text leaves the
    // Loaded's default.
    Result<Loaded> loaded = loadedOrFailure(KnownHistory<SalesModel>::decodeRemembering(stored));
    if (loaded)
        loaded->generation = stored.generation;
    return loaded;
}

Result<SoldItems::Loaded> SoldItems::parseStoredText(const std::optional<QString> &storedText)
{
    return loadedOrFailure(SalesModel::listFromText(storedText));
}

SoldItems::Loaded SoldItems::loadedFrom(QList<SalesModel> stored)
{
    // Sort positions, not records: a record is 25 fields to move.
    std::vector<qsizetype> order(size_t(stored.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Sorts descending by sales_date compared as text, which orders "yyyy-MM-dd HH:mm:ss" dates by
    // time. Being stable, the sort keeps lines of one moment in their stored order, so a sale's
    // lines stay in that order.
    std::stable_sort(order.begin(), order.end(),
                     [&stored](qsizetype a, qsizetype b) { return stored.at(b).salesDate < stored.at(a).salesDate; });

    Loaded loaded;
    loaded.lines.reserve(stored.size());
    loaded.figures.reserve(order.size());
    loaded.payments.reserve(order.size());
    // order holds each position once, so each record is moved out exactly once. lines, figures and
    // payments are filled in the same order and stay parallel.
    for (qsizetype i : order) {
        SalesModel &record = stored[i];
        loaded.figures.push_back(figuresOf(record));
        loaded.payments.push_back(paymentOf(record.paymentMethod));
        loaded.lines.append(std::move(record));
    }
    // Sales are numbered after sorting, in shown order. newestFirst lets runFilter find a period
    // by halves.
    loaded.saleCount = numberSales(loaded.lines, loaded.sales);
    loaded.newestFirst = true;
    return loaded;
}

SoldItems::SoldItems(bool hasUsers, Clock clock)
    : ReturnableList(soldItemsColumnTable, soldItemsTotalTable, std::move(clock)), m_chips(buildPeriodChips(hasUsers))
{
    // Today is chip 0 or 1, depending on hasUsers.
    m_selectedPeriod = chipIndex(Period::Today);
}

Status SoldItems::loadSales()
{
    Result<StoredHistoryText> text = readStoredText();
    if (!text)
        return Status::failure(QStringLiteral("The stored sales cannot be read: %1").arg(text.error()));
    // A read failure or a parse failure returns before adopt, leaving the list as it was.
    Result<Loaded> loaded = parseStoredText(*text);
    if (!loaded)
        return Status::failure(loaded.error());
    adopt(std::move(loaded).value());
    return Status();
}

Status SoldItems::loadFromText(const std::optional<QString> &storedText)
{
    Result<Loaded> loaded = parseStoredText(storedText);
    if (!loaded)
        return Status::failure(loaded.error());
    adopt(std::move(loaded).value());
    return Status();
}

void SoldItems::dropLines(const QList<LineId> &ids, quint64 generation)
{
    // Positions are sorted once and erased from all four vectors with the same list, so line i
    // keeps its figures, payment and sale number at i.
    const std::vector<LineId> sorted = sortedIds(ids, m_lines.size());
    eraseIds(m_lines, sorted);
    eraseIds(m_figures, sorted);
    eraseIds(m_payments, sorted);
    eraseIds(m_sales, sorted);
    // The sales keep their numbers (numbering them again would hold the
    // window): one that lost all its lines leaves a number the totals never
    // meet.
    m_generation = generation;
    // Positions after a dropped line have moved down, so the selection is reset and the shown list
    // adjusted before the totals are taken from it.
    resetSelection(m_lines.size());
    dropFromShown(sorted);
    calculateTotals();
}

void SoldItems::adopt(Loaded loaded)
{
    m_generation = loaded.generation;
    m_lines = std::move(loaded.lines);
    m_figures = std::move(loaded.figures);
    m_payments = std::move(loaded.payments);
    m_sales = std::move(loaded.sales);
    m_saleCount = loaded.saleCount;
    m_newestFirst = loaded.newestFirst;
    // A Loaded made by hand may lack its figures.
    if (m_figures.size() != size_t(m_lines.size()) || m_payments.size() != size_t(m_lines.size())) {
        m_figures.clear();
        m_payments.clear();
        for (const SalesModel &l : std::as_const(m_lines)) {
            m_figures.push_back(figuresOf(l));
            m_payments.push_back(paymentOf(l.paymentMethod));
        }
    }
    // Numbering again also sets m_saleCount, which totalsOfShown compares with its slot table's
    // size.
    if (m_sales.size() != size_t(m_lines.size()))
        m_saleCount = numberSales(m_lines, m_sales);
    m_loaded = true;
    resetSelection(m_lines.size());

    // While no filter has been set, the list opens on today's lines. With no lines it returns
    // before setting one, so a later load still opens on today.
    if (m_filterKind == FilterKind::None) {
        if (m_lines.isEmpty()) {
            m_shown.clear();
            m_totals = Totals();
            return;
        }
        // periodSearchText gets an empty shift id, which the Today period never reads.
        const int today = chipIndex(Period::Today);
        m_selectedPeriod = today;
        setFilter(FilterKind::Prefix, periodSearchText(Period::Today, now(), QString()));
    }
    // A filter that is already set is run again over the new lines, not replaced.
    runFilter();
    calculateTotals();
}

// ----- Filters --------------------------------------------------------------

int SoldItems::chipIndex(Period period) const
{
    // -1 when the period has no chip, as RunningShift has none without users.
    for (int i = 0; i < m_chips.size(); ++i) {
        if (m_chips.at(i).period == period)
            return i;
    }
    return -1;
}

void SoldItems::setFilter(FilterKind kind, const QString &text)
{
    // Only records the kind and text; the shown lines change when runFilter runs.
    m_filterKind = kind;
    m_searchText = text;
}

void SoldItems::runFilter()
{
    m_shown.clear();
    m_shown.reserve(size_t(m_lines.size()));
    const qsizetype n = m_lines.size();
    const QString &text = m_searchText;

    // An empty text is contained in every text; a null one (an absent key)
    // would not say so to startsWith and contains.
    const bool everyLine =
        m_filterKind == FilterKind::All
        || ((m_filterKind == FilterKind::Prefix || m_filterKind == FilterKind::Typed) && text.isEmpty());
    // All, and a Prefix or Typed search with an empty text, show every line before the switch is
    // reached.
    if (everyLine) {
        for (qsizetype i = 0; i < n; ++i)
            m_shown.push_back(i);
        return;
    }

    switch (m_filterKind) {
    // With no filter set, no line is shown.
    case FilterKind::None:
        break;
    case FilterKind::All:
        for (qsizetype i = 0; i < n; ++i)
            m_shown.push_back(i);
        break;
    case FilterKind::Prefix:
        if (m_newestFirst) {
            // The lines of a period lie together, newest first: found by
            // halves rather than by a pass over years of lines.
            const auto head = [&text](const SalesModel &l) { return QStringView(l.salesDate).left(text.size()); };
            // Newest first, the lines' leading text.size() characters never rise down the list:
            // first those greater than text (newer), then those equal, then older ones. Example:
            // for a "yyyy-MM" text, begin is that month's newest line and end is the first line of
            // an earlier month.
            const auto begin = std::partition_point(m_lines.cbegin(), m_lines.cend(),
                                                    [&](const SalesModel &l) { return head(l).compare(text) > 0; });
            const auto end = std::partition_point(begin, m_lines.cend(),
                                                  [&](const SalesModel &l) { return head(l).compare(text) == 0; });
            for (auto it = begin; it != end; ++it)
                m_shown.push_back(it - m_lines.cbegin());
            break;
        }
        // Without the newest-first order, every line is tested.
        for (qsizetype i = 0; i < n; ++i) {
            if (m_lines.at(i).salesDate.startsWith(text))
                m_shown.push_back(i);
        }
        break;
    case FilterKind::Shift:
        for (qsizetype i = 0; i < n; ++i) {
            // Compares with m_shiftId, which selectPeriod stored, not with m_searchText.
            if (m_lines.at(i).shiftId == m_shiftId)
                m_shown.push_back(i);
        }
        break;
    case FilterKind::Typed: {
        // One matcher for the whole list: its skip table is built once.
        const QStringMatcher matcher(text);
        for (qsizetype i = 0; i < n; ++i) {
            const SalesModel &l = m_lines.at(i);
            // A line is shown when the text occurs anywhere in its date, invoice number or biller
            // name, with letters compared in their case.
            if (matcher.indexIn(l.salesDate) >= 0 || matcher.indexIn(l.invoiceNo) >= 0
                || matcher.indexIn(l.billerName) >= 0)
                m_shown.push_back(i);
        }
        break;
    }
    case FilterKind::Invoice:
        for (qsizetype i = 0; i < n; ++i) {
            const SalesModel &l = m_lines.at(i);
            // Matching the sales id too keeps out lines of another sale that has the same invoice
            // number.
            if (l.invoiceNo == m_invoiceNo && l.salesId == m_shownSalesId)
                m_shown.push_back(i);
        }
        break;
    }
}

QString SoldItems::selectPeriod(int index, const QString &shiftId)
{
    // An index outside the chips changes nothing and gives back the text in use.
    if (index < 0 || index >= m_chips.size())
        return m_searchText;
    const Period period = m_chips.at(index).period;
    m_selectedPeriod = index;
    const QString text = periodSearchText(period, now(), shiftId);
    switch (period) {
    case Period::RunningShift:
        // Kept for runFilter, which compares each line's shift id with m_shiftId.
        m_shiftId = shiftId;
        setFilter(FilterKind::Shift, text);
        break;
    case Period::All:
        setFilter(FilterKind::All, text);
        break;
    default:
        setFilter(FilterKind::Prefix, text);
        break;
    }
    clearSelection();
    runFilter();
    calculateTotals();
    return m_searchText;
}

void SoldItems::typedSearch(const QString &text)
{
    setFilter(FilterKind::Typed, text);
    clearSelection();
    runFilter();
    // For a non-empty text that matches lines, m_totals stay as they were before this search.
    if (text.isEmpty() || m_shown.empty())
        calculateTotals();
}

QString SoldItems::openInvoice(int row)
{
    if (row < 0 || row >= shownCount())
        return m_searchText;
    const SalesModel &l = shownLine(row);
    // Both are kept: the filter matches on invoice number and sales id, and showsCheckBox and
    // isOfOpenedInvoice test them later.
    m_invoiceNo = l.invoiceNo;
    m_shownSalesId = l.salesId;
    setFilter(FilterKind::Invoice, m_invoiceNo);
    clearSelection();
    runFilter();
    calculateTotals();
    return m_searchText;
}

QString SoldItems::showDay(int row)
{
    if (row < 0 || row >= shownCount())
        return m_searchText;
    const QString &date = shownLine(row).salesDate;
    // The day part of "yyyy-MM-dd HH:mm:ss", or the whole text when it has no blank; as a Prefix
    // filter it shows that day's lines.
    const qsizetype blank = date.indexOf(QLatin1Char(' '));
    setFilter(FilterKind::Prefix, blank < 0 ? date : date.left(blank));
    clearSelection();
    runFilter();
    calculateTotals();
    return m_searchText;
}

void SoldItems::reapplyFilter()
{
    clearSelection();
    runFilter();
    calculateTotals();
}

// ----- Shown lines ----------------------------------------------------------

QList<SalesModel> SoldItems::shownRecords() const
{
    QList<SalesModel> out;
    out.reserve(shownCount());
    // Copies each shown record, in shown order.
    for (LineId id : m_shown)
        out.append(m_lines.at(id));
    return out;
}

QString SoldItems::cellText(int row, Column column) const
{
    if (row < 0 || row >= shownCount())
        return QString();
    const SalesModel &l = shownLine(row);
    const Figures &f = shownFigures(row);
    switch (column) {
    case Column::Biller:
        return l.billerName;
    case Column::Date:
        return l.salesDate;
    case Column::InvoiceNo:
        return l.invoiceNo;
    case Column::Item:
        return l.item;
    case Column::Price:
        return moneyText(l.price);
    case Column::Discount:
        return moneyText(f.discount);
    case Column::Qty:
        return quantityText(l.itemQty);
    case Column::TaxRate:
        return moneyText(l.taxRate);
    case Column::TaxAmount:
        return moneyText(f.tax);
    case Column::BillAmount:
        return moneyText(f.bill);
    case Column::Profit:
        return moneyText(f.profit);
    case Column::PaymentMethod:
        return l.paymentMethod;
    }
    return QString();
}

bool SoldItems::isInvoiceView() const
{
    // True when the first shown line's invoice number is the searched text, as it is after
    // openInvoice.
    return !m_shown.empty() && m_lines.at(m_shown.front()).invoiceNo == m_searchText;
}

bool SoldItems::showsCheckBox(int row) const
{
    if (row < 0 || row >= shownCount())
        return false;
    const SalesModel &l = shownLine(row);
    // Only lines of the opened sale qualify: their invoice number is the search text and their
    // sales id the one openInvoice kept.
    return l.invoiceNo == m_searchText && l.salesId == m_shownSalesId;
}

// ----- Selection ------------------------------------------------------------

bool SoldItems::isOfOpenedInvoice(LineId id) const
{
    // Only the sales id is compared here, not the invoice number.
    return m_lines.at(id).salesId == m_shownSalesId;
}

QList<SalesModel> SoldItems::selectedCopies() const
{
    return picked(m_lines, &SalesModel::salesReturnDate);
}

// ----- Totals ---------------------------------------------------------------

SoldItems::Totals SoldItems::totalsOfShown() const
{
    // One receipt's worth per sale: its shown lines in list order (the
    // stored order within a sale). A sale's lines share one tax mode, so
    // each line's own figures are its receipt's.
    struct Sale {
        SaleMoney::Sums sums;
        bool taxInclusive = false;
        Payment payment = Payment::Other;
    };
    std::vector<Sale> sales;
    // Where each sale touched here has its sums; -1 again before returning,
    // so that a chip costs the lines it shows, not every stored sale.
    if (m_saleSlot.size() != size_t(m_saleCount))
        m_saleSlot.assign(size_t(m_saleCount), -1);

    Totals t;
    // salesCount is the number of shown lines.
    t.salesCount = qsizetype(m_shown.size());
    for (LineId id : m_shown) {
        const SalesModel &l = m_lines.at(id);
        // Every sale number is below m_saleCount, since dropLines renumbers nothing. Example:
        // shown lines of sales 7, 7, 3 set slot 7 to 0 and slot 3 to 1, giving two Sale entries in
        // first-seen order.
        qsizetype &slot = m_saleSlot[size_t(m_sales[size_t(id)])];
        if (slot < 0) {
            slot = qsizetype(sales.size());
            sales.push_back({{}, isTaxInclusive(l), m_payments[size_t(id)]});
        }
        const Figures &f = m_figures[size_t(id)];
        sales[size_t(slot)].sums.add(f.money, l.itemQty);
        // Profit is added line by line, unrounded, apart from the receipt figures.
        t.profitTotal += f.profit;
    }
    // Only the slots touched here are reset, so the next call again starts from all -1, at the
    // cost of the shown lines alone.
    for (LineId id : m_shown)
        m_saleSlot[size_t(m_sales[size_t(id)])] = -1;

    // One entry per Payment value, indexed by int(payment). Other is added here but counted only
    // in the bill total.
    qint64 byMethod[5] = {0, 0, 0, 0, 0};
    qint64 bill = 0;
    qint64 tax = 0;
    for (const Sale &sale : sales) {
        const SaleMoney::Figures f = sale.sums.figures(sale.taxInclusive);
        byMethod[int(sale.payment)] += f.total;
        bill += f.total;
        tax += f.vat;
    }
    // Sums stay in cents and become doubles only here, so each total is a sum of whole receipt
    // cents.
    t.cashTotal = SaleMoney::fromCents(byMethod[int(Payment::Cash)]);
    t.creditTotal = SaleMoney::fromCents(byMethod[int(Payment::Credit)]);
    t.accountTotal = SaleMoney::fromCents(byMethod[int(Payment::Account)]);
    t.cardTotal = SaleMoney::fromCents(byMethod[int(Payment::Card)]);
    t.billTotal = SaleMoney::fromCents(bill);
    t.taxTotal = SaleMoney::fromCents(tax);
    return t;
}

void SoldItems::calculateTotals()
{
    m_totals = totalsOfShown();
}
