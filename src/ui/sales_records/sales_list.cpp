#include "ui/sales_records/sales_list.h"

#include "core/global/global_values.h"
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
    : RecordListScreen(parent),
      m_openSalesReport(std::move(openSalesReport)),
      m_items(!appData().lists.users.isEmpty(), std::move(clock))
{
    setObjectName(QStringLiteral("salesList"));
    setStyleSheet(Theme::SalesRecords::salesList());

    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    _appBarActions();

    QWidget *strip = progressStrip(true);
    strip->setObjectName(QStringLiteral("progressStrip"));
    QWidget *title = titleBar(SoldItems::titleText().text(), m_items.periodChips());
    connect(m_chips, &PeriodChips::tapped, this, &SalesList::tapPeriodChip);
    QWidget *search = _searchField();
    QWidget *middle = _middleContent();
    layOut(strip, title, search, middle, _bottomContent());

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
}

QPushButton *SalesList::periodChip(int index) const
{
    return m_chips->chip(index);
}

int SalesList::periodChipCount() const
{
    return m_chips->count();
}

QWidget *SalesList::_searchField()
{
    QWidget *row = searchRow(SoldItems::searchHint().text(), AppIcon::Calculator);
    row->setObjectName(QStringLiteral("searchRow"));
    m_searchAction->setObjectName(QStringLiteral("calculatorButton"));
    m_searchAction->setToolTip(tr("Total the shown sales"));
    connect(m_searchAction, &QAction::triggered, this, &SalesList::calculateSearch);
    // Only the user's changes search; texts put there by chips and taps do not.
    connect(m_searchField, &QLineEdit::textEdited, this, &SalesList::onTyped);
    return row;
}

QWidget *SalesList::_middleContent()
{
    m_middle = new QStackedWidget(this);
    m_middle->setObjectName(QStringLiteral("middleContent"));

    recordTable(m_middle, QStringLiteral("salesTable"), &m_items, SoldItems::cornerText());
    connect(m_table, &DataTable::cellClicked, this, [this](int row, int column) {
        if (column == int(Column::InvoiceNo))
            tapInvoiceCell(row);
        else if (column == int(Column::Date))
            tapDateCell(row);
    });
    auto *presses = new RowHeaderPresses(m_table);
    connect(presses, &RowHeaderPresses::tapped, this, &SalesList::tapRowHeader);
    connect(presses, &RowHeaderPresses::longPressed, this, &SalesList::longPressRowHeader);

    QWidget *spinnerPage = LoadingSpinner::page(m_middle);

    m_middle->addWidget(m_table);
    m_middle->addWidget(spinnerPage);
    return m_middle;
}

QWidget *SalesList::_bottomContent()
{
    QWidget *strip = bottomStrip();
    auto *totals = new TotalsStrip(m_items.totalColumns().labels());
    for (int c = 0; c < totals->columnCount(); ++c)
        m_totalValues.append(totals->value(c));

    // At the window's least width the eight columns still fit, so they
    // never need to scroll; they keep to the end of the strip.
    auto *layout = static_cast<QHBoxLayout *>(strip->layout());
    layout->addWidget(m_documents->reportButton());
    layout->addWidget(_returnButton());
    layout->addStretch(1);
    layout->addSpacing(10);
    layout->addWidget(totals);
    return strip;
}

void SalesList::_getUsers()
{
    const Status status = StartupLoader::_getUsers();
    if (!status)
        DebugLog::write(QStringLiteral("_getUsers error: ") + status.error());
}

void SalesList::loadSales()
{
    QTimer::singleShot(loadDelayMs, this, &SalesList::fetchSales);
}

void SalesList::fetchSales()
{
    auto stored = SoldItems::readStoredText();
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
    const bool busy = isBusy();
    m_progress->setVisible(busy);
    m_middle->setCurrentIndex(busy ? 1 : 0);
    m_documents->refresh();
    showActions();
}

void SalesList::onTyped(const QString &text)
{
    m_items.typedSearch(text);
    showFilter();
}

void SalesList::tapPeriodChip(int index)
{
    const QString text = m_items.selectPeriod(index, appData().session.shiftId);
    m_searchField->setText(text);
    showFilter();
}

void SalesList::tapInvoiceCell(int row)
{
    if (row < 0 || row >= m_items.shownCount())
        return;
    m_searchField->setText(m_items.openInvoice(row));
    showFilter();
}

void SalesList::tapDateCell(int row)
{
    if (row < 0 || row >= m_items.shownCount())
        return;
    m_searchField->setText(m_items.showDay(row));
    showFilter();
}

void SalesList::tapRowHeader(int row)
{
    if (row < 0 || row >= m_items.shownCount())
        return;
    m_items.toggleRow(row);
    m_model->selectionChanged();
    m_hadSelection = m_items.hasSelection();
    Q_EMIT selectionChanged();
}

void SalesList::longPressRowHeader()
{
    m_items.toggleInvoice();
    m_model->selectionChanged();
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
    for (int c = 0; c < m_totalValues.size(); ++c)
        m_totalValues.at(c)->setText(values.at(c));
}
