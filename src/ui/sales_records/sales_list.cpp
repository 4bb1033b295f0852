/*
 * Builds the sold-items screen and runs its load. The stored text is read on the window's thread
 * and parsed off it through runAway. Success goes to adoptLoaded and failure to loadFailed; both
 * end loading and emit loaded. Busy combines loading with the documents' jobs and reaches the
 * spinner, the documents' buttons and the actions through showBusy. showFilter brings the table,
 * chip, totals, actions and selection signal in line with m_items after any change to the shown
 * lines.
 */
#include "ui/sales_records/sales_list.h"

#include "core/global/global_values.h"
#include "core/shared_preferences/store_job.h"
#include "core/start/startup_loader.h"
#include "core/utilities/debug_log.h"
#include "ui/sales_records/sales_list_documents.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/loading_spinner.h"
#include "ui/widgets/period_chips.h"
#include "ui/widgets/sales_cell_delegate.h"
#include "ui/widgets/sales_list_parts.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/totals_strip.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

using Column = SoldItems::Column;
using SalesListParts::pixelFont;

SalesList::SalesList(std::function<void()> openSalesReport, SoldItems::Clock clock, QWidget *parent)
    : PickableListScreen(m_items, parent),
      m_openSalesReport(std::move(openSalesReport)),
      m_items(!appData().lists.users.isEmpty(), std::move(clock))
{
    setObjectName(QStringLiteral("salesList"));
    setStyleSheet(Theme::SalesRecords::salesList());

    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    _appBarActions();

    QWidget *strip = progressStrip(true);
    strip->setObjectName(QStringLiteral("progressStrip"));
    QWidget *title = periodTitle();
    QWidget *search = calculatorSearch(tr("Total the shown sales"));
    search->setObjectName(QStringLiteral("searchRow"));
    QWidget *middle = pickableTable(QStringLiteral("salesTable"), int(Column::InvoiceNo), int(Column::Date));
    middle->setObjectName(QStringLiteral("middleContent"));
    layOut(strip, title, search, middle, _bottomContent());

    // m_loading starts true, so this first showBusy shows the spinner until the load ends.
    showChip();
    showTotals();
    showBusy();

    _getUsers();
    loadSales();
}

SalesList::~SalesList()
{
    AppData &data = appData();
    data.lists.sales.clear();
    data.lists.filteredSales.clear();
    data.lists.selectedSales.clear();
    // The day's lines are freed off the window's thread, and what they held
    // goes back to the system after them.
    QList<SalesModel> lines = m_items.lines();
    m_items.adopt(SoldItems::Loaded());
    StoreJob::dropOffThread(std::move(lines));
}

QPushButton *SalesList::periodChip(int index) const
{
    return m_chips->chip(index);
}

int SalesList::periodChipCount() const
{
    return m_chips->count();
}

QWidget *SalesList::_bottomContent()
{
    QWidget *strip = bottomStrip();
    auto *totals = new TotalsStrip(m_items.totalColumns().labels());
    // The value labels are kept in column order, so showTotals and totalValue can index them by
    // column.
    for (int c = 0; c < totals->columnCount(); ++c)
        m_totalValues.append(totals->value(c));

    // At the window's least width the eight columns still fit, so they
    // never need to scroll; they keep to the end of the strip.
    auto *layout = static_cast<QHBoxLayout *>(strip->layout());
    layout->addWidget(m_documents->reportButton());
    layout->addWidget(_returnButton());
    // The stretch pushes the totals to the strip's end, with the report and RETURN buttons at its
    // start.
    layout->addStretch(1);
    layout->addSpacing(10);
    layout->addWidget(totals);
    return strip;
}

void SalesList::_getUsers()
{
    const Status status = StartupLoader::_getUsers();
    // A failure is only logged; the sales load goes on regardless.
    if (!status)
        DebugLog::write(QStringLiteral("_getUsers error: ") + status.error());
}

void SalesList::loadSales()
{
    // The timer is tied to this screen, so it never fires once the screen is gone.
    QTimer::singleShot(loadDelayMs, this, &SalesList::fetchSales);
}

void SalesList::fetchSales()
{
    auto stored = SoldItems::readStoredText();
    // A failed read skips parsing and goes straight to loadFailed.
    if (!stored) {
        loadFailed(stored.error());
        return;
    }
    // A long history is parsed away from the window.
    runAway([text = std::move(stored.value())] { return SoldItems::parseStoredText(text); },
            [this](Result<SoldItems::Loaded> parsed) {
                if (!parsed)
                    loadFailed(parsed.error());
                else
                    adoptLoaded(std::move(parsed.value()));
            });
}

void SalesList::adoptLoaded(SoldItems::Loaded parsed)
{
    // m_items takes the lines first, because AppData, the search field and showFilter all read
    // from it.
    m_items.adopt(std::move(parsed));
    AppData &data = appData();
    data.lists.sales = m_items.lines();
    data.lists.selectedSales.clear();
    m_searchField->setText(m_items.searchText());
    showFilter();
    setLoading(false);
    Q_EMIT loaded();
}

void SalesList::loadFailed(const QString &message)
{
    DebugLog::write(QStringLiteral("fetchSales error: ") + message);
    Toast::show(this, tr("SALES COULD NOT BE READ"), Toast::Kind::Error, Toast::errorDurationMs, Toast::Place::Bottom);
    setLoading(false);
    // loaded is emitted on failure too, so anything waiting for the first load always hears its
    // end.
    Q_EMIT loaded();
}

void SalesList::setLoading(bool loading)
{
    m_loading = loading;
    showBusy();
}

void SalesList::setDocumentsBusy(bool busy)
{
    m_documentsBusy = busy;
    showBusy();
}

void SalesList::showBusy()
{
    showLoading(isBusy());
    m_documents->refresh();
    showActions();
}

void SalesList::tapPeriodChip(int index)
{
    // selectPeriod gives back the search text for that period, counted against the session's
    // shift.
    showSearch(m_items.selectPeriod(index, appData().session.shiftId));
}

void SalesList::picksChanged()
{
    // Kept in step here, so showFilter signals only when a filter actually changes the selection.
    m_hadSelection = m_items.hasSelection();
    Q_EMIT selectionChanged();
}

void SalesList::calculateSearch()
{
    // The keyboard leaves the field, so the table's totals read as final.
    m_searchField->clearFocus();
    m_items.calculateTotals();
    showTotals();
}

void SalesList::showFilter()
{
    m_model->reload();
    m_table->scrollToTop();
    showChip();
    showTotals();
    m_documents->refresh();
    showActions();
    // Every filter drops the selection; say so only when there was one.
    const bool hasSelection = m_items.hasSelection();
    // Example: with lines picked, a new filter drops them and emits once; with nothing picked
    // before, no signal is sent.
    if (hasSelection != m_hadSelection) {
        m_hadSelection = hasSelection;
        Q_EMIT selectionChanged();
    }
}

void SalesList::showChip()
{
    m_chips->setSelected(m_items.selectedPeriod());
}

void SalesList::showTotals()
{
    const QStringList values = m_items.totalTexts();
    // totalTexts must give a text for every value label, because at() does not check its range.
    for (int c = 0; c < m_totalValues.size(); ++c)
        m_totalValues.at(c)->setText(values.at(c));
}
