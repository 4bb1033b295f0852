#include "core/purchase/purchase_history.h"

#include "core/purchase/purchase_checkout.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"

#include <algorithm>

namespace {

const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

LocalText entry(const char *source)
{
    return {"PurchaseHistory", source};
}

const char *const columnNames[PurchaseHistory::columnCount] = {
    QT_TRANSLATE_NOOP("PurchaseHistory", "SUPPLIER"),
    QT_TRANSLATE_NOOP("PurchaseHistory", "INVOICE#"),
    QT_TRANSLATE_NOOP("PurchaseHistory", "DATE"),
    QT_TRANSLATE_NOOP("PurchaseHistory", "VAT NUMBER"),
    QT_TRANSLATE_NOOP("PurchaseHistory", "ITEM "),
    QT_TRANSLATE_NOOP("PurchaseHistory", "COST"),
    QT_TRANSLATE_NOOP("PurchaseHistory", "QTY"),
    QT_TRANSLATE_NOOP("PurchaseHistory", "TAX%"),
    QT_TRANSLATE_NOOP("PurchaseHistory", "TAX AMT"),
    QT_TRANSLATE_NOOP("PurchaseHistory", "BILL AMT"),
    QT_TRANSLATE_NOOP("PurchaseHistory", "PAYMENT METHOD"),
};

const int columnWidths[PurchaseHistory::columnCount] = {180, 100, 130, 160, 250, 100, 100, 100, 100, 100, 170};

const char *const totalNames[PurchaseHistory::totalColumnCount] = {
    QT_TRANSLATE_NOOP("PurchaseHistory", "PURCHASE"), QT_TRANSLATE_NOOP("PurchaseHistory", "CASH"),
    QT_TRANSLATE_NOOP("PurchaseHistory", "ACCOUNT"),  QT_TRANSLATE_NOOP("PurchaseHistory", "TOTAL BILL"),
    QT_TRANSLATE_NOOP("PurchaseHistory", "TAX"),
};

QString bothForms(const LocalText &message)
{
    return message.english() + QLatin1Char('\n') + message.arabic();
}

bool matchesTyped(const PurchaseModel &line, const QString &text)
{
    return line.purchaseDate.contains(text) || line.invoiceNo.contains(text);
}

} // namespace

// ----- Figures ------------------------------------------------------------------

double PurchaseHistory::lineTax(const PurchaseModel &line)
{
    return line.cost * line.taxRate / 100.0 * line.itemQty;
}

double PurchaseHistory::lineBill(const PurchaseModel &line)
{
    return (line.cost + line.cost * line.taxRate / 100.0) * line.itemQty;
}

namespace {

void addLine(PurchaseHistory::Totals &totals, const PurchaseModel &line)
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

PurchaseHistory::Totals PurchaseHistory::totalsOf(const QList<PurchaseModel> &lines, const std::vector<LineId> &ids)
{
    Totals totals;
    for (const LineId id : ids)
        addLine(totals, lines.at(id));
    return totals;
}

PurchaseHistory::Totals PurchaseHistory::totalsOf(const QList<PurchaseModel> &lines)
{
    Totals totals;
    for (const PurchaseModel &line : lines)
        addLine(totals, line);
    return totals;
}

LocalText PurchaseHistory::totalLabel(TotalColumn column)
{
    return entry(totalNames[int(column)]);
}

QString PurchaseHistory::totalText(const Totals &totals, TotalColumn column)
{
    switch (column) {
    case TotalColumn::Purchase:
        return QString::number(totals.purchaseCount);
    case TotalColumn::Cash:
        return SoldItems::moneyText(totals.cashAmount);
    case TotalColumn::Account:
        return SoldItems::moneyText(totals.accountAmount);
    case TotalColumn::TotalBill:
        return SoldItems::moneyText(totals.totalBillAmount);
    case TotalColumn::Tax:
        return SoldItems::moneyText(totals.taxAmount);
    }
    return QString();
}

// ----- Table ----------------------------------------------------------------------

LocalText PurchaseHistory::columnHeader(Column column)
{
    return entry(columnNames[int(column)]);
}

QString PurchaseHistory::columnHeaderText(Column column)
{
    return bothForms(columnHeader(column));
}

int PurchaseHistory::columnWidth(Column column)
{
    return columnWidths[int(column)];
}

QString PurchaseHistory::cornerText()
{
    return SoldItems::cornerText();
}

LocalText PurchaseHistory::titleText()
{
    return entry(QT_TRANSLATE_NOOP("PurchaseHistory", "PURCHASED ITEMS"));
}

LocalText PurchaseHistory::searchHint()
{
    return entry(QT_TRANSLATE_NOOP("PurchaseHistory", "Search for purchased items"));
}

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
    return QString();
}

// ----- Loading ------------------------------------------------------------------------

Result<std::optional<QList<QByteArray>>> PurchaseHistory::readStoredText()
{
    return SharedPreferencesHelper::getLiteral(StoreKeys::purchase);
}

bool PurchaseHistory::isNewer(const PurchaseModel &a, const PurchaseModel &b)
{
    return a.purchaseDate > b.purchaseDate;
}

void PurchaseHistory::sortNewestFirst(QList<PurchaseModel> &lines)
{
    std::stable_sort(lines.begin(), lines.end(), &isNewer);
}

Result<QList<PurchaseModel>> PurchaseHistory::parseStoredText(const std::optional<QList<QByteArray>> &storedLiteral)
{
    Result<QList<PurchaseModel>> parsed = PurchaseModel::listFromLiteral(storedLiteral);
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

PurchaseHistory::PurchaseHistory(Clock clock) : m_clock(std::move(clock)), m_chips(SoldItems::buildPeriodChips(false))
{
}

QDateTime PurchaseHistory::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

Status PurchaseHistory::load()
{
    const auto stored = readStoredText();
    if (!stored)
        return Status::failure(stored.error());
    Result<QList<PurchaseModel>> parsed = parseStoredText(*stored);
    if (!parsed)
        return Status::failure(parsed.error());
    adopt(std::move(*parsed));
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

void PurchaseHistory::adopt(QList<PurchaseModel> lines)
{
    const bool first = !m_loaded;
    m_loaded = true;
    m_lines = std::move(lines);
    m_selection.clear();
    m_selectedFlag.assign(size_t(m_lines.size()), 0);
    if (first) {
        // Nothing stored: the field stays empty and the table has no lines.
        if (m_lines.isEmpty())
            return;
        selectPeriod(m_selectedPeriod);
        return;
    }
    selectPeriod(m_selectedPeriod);
    calculatePurchase();
}

void PurchaseHistory::clear()
{
    m_lines.clear();
    m_shown.clear();
    m_selection.clear();
    m_selectedFlag.clear();
    calculatePurchase();
}

// ----- Filters --------------------------------------------------------------------------

void PurchaseHistory::setFilter(FilterKind kind, const QString &text)
{
    m_filterKind = kind;
    m_searchText = text;
    runFilter();
    clearSelection();
}

void PurchaseHistory::runFilter()
{
    m_shown.clear();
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
            keep = l.invoiceNo.contains(m_searchText) && l.purchaseId.contains(m_selectedPurchaseId);
            break;
        }
        if (keep)
            m_shown.push_back(id);
    }
}

QString PurchaseHistory::selectPeriod(int chipIndex)
{
    if (chipIndex < 0 || chipIndex >= m_chips.size())
        return m_searchText;
    m_selectedPeriod = chipIndex;
    const QString text = SoldItems::periodSearchText(m_chips.at(chipIndex).period, now(), QString());
    setFilter(FilterKind::Prefix, text);
    calculateSearch();
    return text;
}

void PurchaseHistory::typedSearch(const QString &text)
{
    setFilter(FilterKind::Contains, text);
    if (text.isEmpty())
        calculatePurchase();
}

QString PurchaseHistory::showDay(int row)
{
    if (row < 0 || row >= shownCount())
        return m_searchText;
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
    m_selectedPurchaseId = l.purchaseId;
    const QString invoiceNo = l.invoiceNo;
    setFilter(FilterKind::Invoice, invoiceNo);
    calculateSearch();
    return invoiceNo;
}

QString PurchaseHistory::shownCellText(int row, Column column) const
{
    if (row < 0 || row >= shownCount())
        return QString();
    return cellText(shownLine(row), column);
}

bool PurchaseHistory::showsCheckBox(int row) const
{
    if (row < 0 || row >= shownCount())
        return false;
    const PurchaseModel &l = shownLine(row);
    return !m_selectedPurchaseId.isEmpty() && l.invoiceNo == m_searchText && l.purchaseId == m_selectedPurchaseId;
}

// ----- Selection ------------------------------------------------------------------------

bool PurchaseHistory::isSelected(LineId id) const
{
    return id >= 0 && size_t(id) < m_selectedFlag.size() && m_selectedFlag[size_t(id)];
}

void PurchaseHistory::toggleRow(int row)
{
    if (row < 0 || row >= shownCount())
        return;
    const LineId id = shownId(row);
    if (isSelected(id)) {
        m_selectedFlag[size_t(id)] = 0;
        std::erase_if(m_selection, [id](const Selected &s) { return s.id == id; });
    } else {
        m_selectedFlag[size_t(id)] = 1;
        m_selection.push_back({id, now()});
    }
}

void PurchaseHistory::toggleInvoice()
{
    const QDateTime at = now();
    for (const LineId id : m_shown) {
        if (isSelected(id)) {
            m_selectedFlag[size_t(id)] = 0;
            std::erase_if(m_selection, [id](const Selected &s) { return s.id == id; });
        } else if (!m_selectedPurchaseId.isEmpty() && m_lines.at(id).purchaseId == m_selectedPurchaseId) {
            m_selectedFlag[size_t(id)] = 1;
            m_selection.push_back({id, at});
        }
    }
}

void PurchaseHistory::clearSelection()
{
    m_selection.clear();
    std::fill(m_selectedFlag.begin(), m_selectedFlag.end(), 0);
}

QList<PurchaseModel> PurchaseHistory::selectedLines() const
{
    QList<PurchaseModel> out;
    out.reserve(qsizetype(m_selection.size()));
    for (const Selected &s : m_selection)
        out.append(m_lines.at(s.id));
    return out;
}

QList<PurchaseModel> PurchaseHistory::selectedCopies() const
{
    QList<PurchaseModel> out;
    out.reserve(qsizetype(m_selection.size()));
    for (const Selected &s : m_selection) {
        PurchaseModel copy = m_lines.at(s.id);
        copy.purchaseReturnDate = s.at.toString(dateTimeFormat);
        out.append(copy);
    }
    return out;
}

// ----- Totals -------------------------------------------------------------------------------

void PurchaseHistory::calculateSearch()
{
    m_totals = totalsOf(m_lines, m_shown);
}

void PurchaseHistory::calculatePurchase()
{
    m_totals = totalsOf(m_lines);
}
