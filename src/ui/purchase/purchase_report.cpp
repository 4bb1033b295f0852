#include "ui/purchase/purchase_report.h"

#include "core/global/global_values.h"
#include "core/purchase/purchase_returns.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/debug_log.h"
#include "ui/purchase/purchase_report_table_model.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/purchase_styles.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/clear_all_prompt.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/loading_spinner.h"
#include "ui/widgets/period_chips.h"
#include "ui/widgets/row_header_presses.h"
#include "ui/widgets/sales_cell_delegate.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/totals_strip.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using Column = PurchaseHistory::Column;

PurchaseReport::PurchaseReport(PurchaseHistory::Clock clock, QWidget *parent)
    : QWidget(parent), m_history(std::move(clock))
{
    setObjectName(QStringLiteral("purchaseReport"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::SalesRecords::salesList() + Theme::Purchase::historyScreen());

    m_appBar = new AppBar(true, this);
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    auto *progressStrip = new QWidget(this);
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

    m_chips->setSelected(m_history.selectedPeriod());
    showTotals();
    showAction();
    setBusy(true);
    QTimer::singleShot(loadDelayMs, this, &PurchaseReport::fetchPurchase);
}

PurchaseReport::~PurchaseReport()
{
    AppData &data = appData();
    data.lists.purchases.clear();
    data.lists.filteredPurchases.clear();
    data.lists.selectedPurchases.clear();
}

QWidget *PurchaseReport::_title()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(50);
    auto *title = new QLabel(PurchaseHistory::titleText().text(), bar);
    title->setObjectName(QStringLiteral("screenTitle"));
    QStringList labels;
    for (const SoldItems::PeriodChip &chip : m_history.periodChips())
        labels.append(chip.label.text());
    m_chips = new PeriodChips(labels, bar);
    connect(m_chips, &PeriodChips::tapped, this, &PurchaseReport::tapPeriodChip);

    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(m_chips);
    return bar;
}

QWidget *PurchaseReport::_searchField()
{
    auto *row = new QWidget(this);
    m_searchField = new QLineEdit(row);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMaxLength(searchMaxLength);
    m_searchField->setPlaceholderText(PurchaseHistory::searchHint().text());
    m_searchField->addAction(appIcon(AppIcon::Search, Theme::Colour::primary), QLineEdit::LeadingPosition);
    m_calculator =
        m_searchField->addAction(appIcon(AppIcon::Calculator, Theme::Colour::primary), QLineEdit::TrailingPosition);
    m_calculator->setObjectName(QStringLiteral("calculatorButton"));
    m_calculator->setToolTip(tr("Total the shown purchases"));
    connect(m_calculator, &QAction::triggered, this, &PurchaseReport::calculateSearch);
    // Only the user's changes search; texts put there by chips and taps do not.
    connect(m_searchField, &QLineEdit::textEdited, this, &PurchaseReport::onTyped);

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 4, 16, 8);
    layout->addWidget(m_searchField);
    return row;
}

QWidget *PurchaseReport::_middleContent()
{
    m_middle = new QStackedWidget(this);
    m_table = new DataTable(m_middle);
    m_table->setObjectName(QStringLiteral("purchaseTable"));
    m_model = new PurchaseReportTableModel(&m_history, m_table);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new SalesCellDelegate(m_table));
    m_table->setCornerText(PurchaseHistory::cornerText());
    m_table->setHeaderHeight(headerHeight);
    m_table->setRowHeight(rowHeight);
    m_table->setRowHeaderWidth(rowHeaderWidth);
    m_table->setDefaultColumnWidth(DataTable::defaultColumnWidth);
    for (int c = 0; c < PurchaseHistory::columnCount; ++c)
        m_table->setColumnWidthFor(c, PurchaseHistory::columnWidth(Column(c)));
    m_table->setColumnFit(int(Column::Supplier), DataTable::ColumnFit::Elide);
    m_table->setColumnFit(int(Column::Item), DataTable::ColumnFit::Stretch);
    m_table->setCellsActivateRows(false);
    connect(m_table, &DataTable::cellClicked, this, [this](int row, int column) {
        if (column == int(Column::InvoiceNo))
            tapInvoiceCell(row);
        else if (column == int(Column::Supplier))
            tapSupplierCell(row);
    });
    auto *presses = new RowHeaderPresses(m_table);
    connect(presses, &RowHeaderPresses::tapped, this, &PurchaseReport::tapRowHeader);
    connect(presses, &RowHeaderPresses::longPressed, this, &PurchaseReport::longPressRowHeader);

    m_middle->addWidget(m_table);
    m_middle->addWidget(LoadingSpinner::page(m_middle));
    return m_middle;
}

QWidget *PurchaseReport::_bottomContent()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("bottomStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(Theme::SalesRecords::totalsStrip());

    m_action = new QPushButton(strip);
    m_action->setObjectName(QStringLiteral("actionButton"));
    m_action->setMinimumSize(150, 45);
    m_action->setCursor(Qt::PointingHandCursor);
    connect(m_action, &QPushButton::clicked, this, &PurchaseReport::pressAction);

    QStringList headers;
    for (int c = 0; c < PurchaseHistory::totalColumnCount; ++c)
        headers.append(PurchaseHistory::totalLabel(PurchaseHistory::TotalColumn(c)).text());
    m_totals = new TotalsStrip(headers, strip);

    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->addWidget(m_action);
    layout->addStretch(1);
    layout->addWidget(m_totals);
    return strip;
}

void PurchaseReport::fetchPurchase()
{
    auto stored = PurchaseHistory::readStoredText();
    if (!stored) {
        adoptLoaded(Result<QList<PurchaseModel>>::failure(stored.error()));
        return;
    }
    // A long history is parsed away from the window; the result comes back
    // only while the screen still exists.
    const QPointer<PurchaseReport> self(this);
    QThreadPool::globalInstance()->start([self, text = std::move(stored.value())] {
        auto parsed = std::make_shared<Result<QList<PurchaseModel>>>(PurchaseHistory::parseStoredText(text));
        QMetaObject::invokeMethod(
            qApp,
            [self, parsed] {
                if (self)
                    self->adoptLoaded(std::move(*parsed));
            },
            Qt::QueuedConnection);
    });
}

void PurchaseReport::adoptLoaded(Result<QList<PurchaseModel>> parsed)
{
    if (!parsed) {
        DebugLog::write(QStringLiteral("fetchPurchase error: ") + parsed.error());
        Toast::show(this, tr("PURCHASES COULD NOT BE READ"), Toast::Kind::Error, Toast::errorDurationMs);
    } else {
        m_history.adopt(std::move(parsed.value()));
    }
    appData().lists.purchases = m_history.lines();
    m_searchField->setText(m_history.searchText());
    showFilter();
    setBusy(false);
    Q_EMIT loaded();
}

void PurchaseReport::setBusy(bool busy)
{
    m_busy = busy;
    m_progress->setVisible(busy);
    m_middle->setCurrentIndex(busy ? 1 : 0);
    showAction();
}

void PurchaseReport::onTyped(const QString &text)
{
    m_history.typedSearch(text);
    showFilter();
}

void PurchaseReport::tapPeriodChip(int index)
{
    m_searchField->setText(m_history.selectPeriod(index));
    showFilter();
}

void PurchaseReport::tapSupplierCell(int row)
{
    if (row < 0 || row >= m_history.shownCount())
        return;
    m_searchField->setText(m_history.showDay(row));
    showFilter();
}

void PurchaseReport::tapInvoiceCell(int row)
{
    if (row < 0 || row >= m_history.shownCount())
        return;
    m_searchField->setText(m_history.openInvoice(row));
    showFilter();
}

void PurchaseReport::tapRowHeader(int row)
{
    if (row < 0 || row >= m_history.shownCount())
        return;
    m_history.toggleRow(row);
    m_model->selectionChanged();
    showAction();
}

void PurchaseReport::longPressRowHeader()
{
    m_history.toggleInvoice();
    m_model->selectionChanged();
    showAction();
}

void PurchaseReport::calculateSearch()
{
    m_searchField->clearFocus();
    m_history.calculateSearch();
    showTotals();
}

void PurchaseReport::showFilter()
{
    m_model->reload();
    m_table->scrollToTop();
    m_chips->setSelected(m_history.selectedPeriod());
    showTotals();
    showAction();
}

void PurchaseReport::showTotals()
{
    QStringList values;
    for (int c = 0; c < PurchaseHistory::totalColumnCount; ++c)
        values.append(PurchaseHistory::totalText(m_history.totals(), PurchaseHistory::TotalColumn(c)));
    m_totals->setValues(values);
}

void PurchaseReport::showAction()
{
    const bool returning = m_history.hasSelection();
    m_action->setText(returning ? tr("RETURN") : tr("CLEAR"));
    m_action->setIcon(appIcon(returning ? AppIcon::ReturnSheet : AppIcon::Delete, Theme::Colour::onPrimary));
    m_action->setProperty("kind", returning ? QStringLiteral("return") : QStringLiteral("clear"));
    m_action->style()->unpolish(m_action);
    m_action->style()->polish(m_action);
    const bool hasLines = !m_history.lines().isEmpty();
    const bool enabled = returning ? hasLines : hasLines && m_searchField->text().isEmpty();
    m_action->setEnabled(enabled && !m_busy && !m_acting);
}

void PurchaseReport::pressAction()
{
    if (m_acting || m_busy)
        return;
    if (m_history.hasSelection())
        _returnPurchaseDialog();
    else
        _clearPurchaseDialog();
}

void PurchaseReport::_returnPurchaseDialog()
{
    m_acting = true;
    showAction();
    ConfirmDialog *dialog = ConfirmDialog::ask(
        this, tr("RETURN ITEMS"), tr("Do you really want to return the selected sale items?"),
        [this] { _returnPurchase(); }, [this] { endAction(); });
    dialog->setObjectName(QStringLiteral("returnConfirmation"));
}

void PurchaseReport::_returnPurchase()
{
    // The store is written off the window's thread; the action stays off
    // (m_acting) until the result is back.
    setCursor(Qt::BusyCursor);
    StoreJob::run([selected = m_history.selectedLines(), stamped = m_history.selectedCopies(),
                   now = QDateTime::currentDateTime()] { return PurchaseReturns::storeReturn(selected, stamped, now); },
                  [screen = QPointer<PurchaseReport>(this)](PurchaseReturns::Outcome outcome) {
                      // The history replaced is freed off the window's thread.
                      QList<PurchaseModel> replaced = appData().lists.purchases;
                      PurchaseReturns::showReturned(outcome);
                      if (screen)
                          screen->afterReturn(outcome);
                      StoreJob::dropOffThread(std::move(replaced));
                  });
}

void PurchaseReport::afterReturn(const PurchaseReturns::Outcome &outcome)
{
    unsetCursor();
    if (!outcome.ok()) {
        Toast::show(this, outcome.message().text(), Toast::Kind::Error, Toast::errorDurationMs);
        endAction();
        return;
    }
    QList<PurchaseModel> replaced = m_history.lines();
    m_history.adopt(outcome.remaining);
    StoreJob::dropOffThread(std::move(replaced));
    m_searchField->setText(m_history.searchText());
    showFilter();
    endAction();
}

void PurchaseReport::_clearPurchaseDialog()
{
    m_acting = true;
    showAction();
    ClearAllPrompt::ask(
        this, [this](const QString &typed) { _clearPurchase(typed); }, [this] { endAction(); });
}

void PurchaseReport::_clearPurchase(const QString &typedPassword)
{
    const PurchaseReturns::Outcome outcome = PurchaseReturns::clearPurchases(typedPassword);
    if (!outcome.ok()) {
        if (!outcome.message().isEmpty())
            Toast::show(this, outcome.message().text(), Toast::Kind::Error, Toast::errorDurationMs);
        endAction();
        return;
    }
    m_history.clear();
    showFilter();
    endAction();
}

void PurchaseReport::endAction()
{
    m_acting = false;
    showAction();
    Q_EMIT actionEnded();
}
