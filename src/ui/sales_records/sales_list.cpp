#include "ui/sales_records/sales_list.h"

#include "core/global/global_values.h"
#include "core/start/startup_loader.h"
#include "core/utilities/debug_log.h"
#include "ui/sales_records/sales_list_documents.h"
#include "ui/sales_records/sales_list_table_model.h"
#include "ui/sales_records/sold_items_columns.h"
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
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

using Column = SoldItems::Column;
using SalesListParts::pixelFont;

SalesList::SalesList(std::function<void()> openSalesReport, SoldItems::Clock clock, QWidget *parent)
    : QWidget(parent),
      m_openSalesReport(std::move(openSalesReport)),
      m_items(!appData().lists.users.isEmpty(), std::move(clock))
{
    setObjectName(QStringLiteral("salesList"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::SalesRecords::salesList());

    m_appBar = new AppBar(true, this);
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    _appBarActions();

    // The strip keeps its height whether the bar runs or not.
    auto *progressStrip = new QWidget(this);
    progressStrip->setObjectName(QStringLiteral("progressStrip"));
    progressStrip->setFixedHeight(4);
    m_progress = new QProgressBar(progressStrip);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    auto *stripLayout = new QVBoxLayout(progressStrip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(m_progress);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(progressStrip);
    layout->addWidget(_title());
    layout->addWidget(_searchField());
    layout->addWidget(_middleContent(), 1);
    layout->addWidget(_bottomContent());

    showChip();
    showTotals();
    setBusy(true);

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
    return m_chips.value(index);
}

QWidget *SalesList::_title()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(50);
    auto *title = new QLabel(SoldItems::titleText().text(), bar);
    title->setObjectName(QStringLiteral("screenTitle"));

    QStringList labels;
    for (const SoldItems::PeriodChip &period : m_items.periodChips())
        labels.append(period.label.text());
    auto *chips = new PeriodChips(labels, bar);
    for (int i = 0; i < chips->count(); ++i)
        m_chips.append(chips->chip(i));
    connect(chips, &PeriodChips::tapped, this, &SalesList::tapPeriodChip);

    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(chips);
    return bar;
}

QWidget *SalesList::_searchField()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("searchRow"));
    m_searchField = new QLineEdit(row);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(searchMaxLength);
    m_searchField->setPlaceholderText(SoldItems::searchHint().text());
    m_searchField->addAction(appIcon(AppIcon::Search, Theme::Colour::primary), QLineEdit::LeadingPosition);
    m_calculator =
        m_searchField->addAction(appIcon(AppIcon::Calculator, Theme::Colour::primary), QLineEdit::TrailingPosition);
    m_calculator->setObjectName(QStringLiteral("calculatorButton"));
    m_calculator->setToolTip(tr("Total the shown sales"));
    connect(m_calculator, &QAction::triggered, this, &SalesList::calculateSearch);
    // Only the user's changes search; texts put there by chips and taps do not.
    connect(m_searchField, &QLineEdit::textEdited, this, &SalesList::onTyped);

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 4, 16, 8);
    layout->addWidget(m_searchField);
    return row;
}

QWidget *SalesList::_middleContent()
{
    m_middle = new QStackedWidget(this);
    m_middle->setObjectName(QStringLiteral("middleContent"));

    m_table = new DataTable(m_middle);
    m_table->setObjectName(QStringLiteral("salesTable"));
    m_model = new SalesListTableModel(&m_items, m_table);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new SalesCellDelegate(m_table));
    m_table->setCornerText(SoldItems::cornerText());
    m_table->setHeaderHeight(headerHeight);
    m_table->setRowHeight(rowHeight);
    m_table->setRowHeaderWidth(rowHeaderWidth);
    m_table->setDefaultColumnWidth(DataTable::defaultColumnWidth);
    for (int c = 0; c < SoldItems::columnCount; ++c)
        m_table->setColumnWidthFor(c, SoldItemsColumns::width(Column(c)));
    m_table->setColumnFit(int(Column::Biller), DataTable::ColumnFit::Elide);
    m_table->setColumnFit(int(Column::Item), DataTable::ColumnFit::Stretch);
    m_table->setCellsActivateRows(false);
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
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("bottomStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(Theme::SalesRecords::totalsStrip());

    QStringList headers;
    for (int c = 0; c < SoldItems::totalColumnCount; ++c)
        headers.append(SoldItems::totalLabel(SoldItems::TotalColumn(c)).text());
    auto *totals = new TotalsStrip(headers);
    for (int c = 0; c < totals->columnCount(); ++c)
        m_totalValues.append(totals->value(c));

    // At the window's least width the eight columns still fit, so they
    // never need to scroll; they keep to the end of the strip.
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(16, 4, 16, 4);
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
    // A long history is parsed away from the window; the result comes back
    // only while the screen still exists.
    const QPointer<SalesList> self(this);
    std::optional<QList<QByteArray>> text = stored.value();
    QThreadPool::globalInstance()->start([self, text = std::move(text)] {
        auto parsed = std::make_shared<Result<SoldItems::Loaded>>(SoldItems::parseStoredText(text));
        QMetaObject::invokeMethod(
            qApp,
            [self, parsed] {
                if (!self)
                    return;
                if (!*parsed)
                    self->loadFailed(parsed->error());
                else
                    self->adoptLoaded(std::move(parsed->value()));
            },
            Qt::QueuedConnection);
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
    setBusy(false);
    Q_EMIT loaded();
}

void SalesList::loadFailed(const QString &message)
{
    DebugLog::write(QStringLiteral("fetchSales error: ") + message);
    Toast::show(this, tr("SALES COULD NOT BE READ"), Toast::Kind::Error, Toast::errorDurationMs, Toast::Place::Bottom);
    setBusy(false);
    Q_EMIT loaded();
}

void SalesList::setBusy(bool busy)
{
    m_busy = busy;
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
    const int selected = m_items.selectedPeriod();
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(i == selected);
}

void SalesList::showTotals()
{
    const SoldItems::Totals &totals = m_items.totals();
    for (int c = 0; c < m_totalValues.size(); ++c)
        m_totalValues.at(c)->setText(SoldItems::totalText(totals, SoldItems::TotalColumn(c)));
}
