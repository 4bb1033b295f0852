/*
 * Shows the stored purchase lines in a pickable table with period chips, a calculator search and a
 * totals strip, and runs the RETURN and CLEAR actions from the bottom strip. Loading goes from
 * fetchPurchase, which reads the stored text and parses it away from the window, to adoptLoaded,
 * which hands the lines to m_history and mirrors them into AppData's purchases list. A return or a
 * clear goes from its confirmation to a store job off the UI thread, then to afterReturn or
 * afterClear, and ends in endAction. m_busy covers the load and m_acting covers an action, and the
 * button stays off while either is set. showAction runs after each change of state, so the
 * button's text, icon, style and enabled state follow the picks, the search field and both flags.
 */
#include "ui/purchase/purchase_report.h"

#include "core/global/global_values.h"
#include "core/purchase/purchase_returns.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/debug_log.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>

using PurchaseColumn = PurchaseHistory::Column;

PurchaseReport::PurchaseReport(PurchaseHistory::Clock clock, QWidget *parent)
    : PickableListScreen(m_history, parent), m_history(std::move(clock))
{
    setObjectName(QStringLiteral("purchaseReport"));
    setStyleSheet(Theme::SalesRecords::salesList() + Theme::Purchase::historyScreen());

    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    // The widgets are made top to bottom and only then handed to layOut in that order, with the
    // bottom strip last.
    QWidget *strip = progressStrip(true);
    QWidget *title = periodTitle();
    QWidget *search = calculatorSearch(tr("Total the shown purchases"));
    QWidget *middle =
        pickableTable(QStringLiteral("purchaseTable"), int(PurchaseColumn::InvoiceNo), int(PurchaseColumn::Supplier));
    layOut(strip, title, search, middle, _bottomContent());

    // Before anything is loaded, the chips, totals and button show the history's starting state.
    m_chips->setSelected(m_history.selectedPeriod());
    showTotals();
    showAction();
    // The action stays disabled until adoptLoaded clears the busy flag.
    setBusy(true);
    // The read starts loadDelayMs after construction, on this object's timer, so it does not run
    // if the screen is destroyed first.
    QTimer::singleShot(loadDelayMs, this, &PurchaseReport::fetchPurchase);
}

PurchaseReport::~PurchaseReport()
{
    // The selected and filtered lists are emptied as well, so no picks or filter survive into the
    // next opening.
    AppData &data = appData();
    data.lists.purchases.clear();
    data.lists.filteredPurchases.clear();
    data.lists.selectedPurchases.clear();
}

QWidget *PurchaseReport::_bottomContent()
{
    QWidget *strip = bottomStrip();
    m_action = newActionButton(strip);
    connect(m_action, &QPushButton::clicked, this, &PurchaseReport::pressAction);
    // The totals strip gets one label for each of the history's total columns, and showTotals
    // later fills in their values in the same order.
    m_totals = new TotalsStrip(m_history.totalColumns().labels(), strip);

    // The cast relies on bottomStrip laying its children out in a QHBoxLayout; the action sits at
    // the leading edge and the totals at the trailing edge.
    auto *layout = static_cast<QHBoxLayout *>(strip->layout());
    layout->addWidget(m_action);
    layout->addStretch(1);
    layout->addWidget(m_totals);
    return strip;
}

void PurchaseReport::fetchPurchase()
{
    auto stored = PurchaseHistory::readStoredText();
    // A failed read still goes through adoptLoaded, with generation 0, so the spinner stops and
    // loaded is emitted just as on success.
    if (!stored) {
        adoptLoaded(Result<QList<PurchaseModel>>::failure(stored.error()));
        return;
    }
    // A long history is parsed away from the window.
    const quint64 generation = stored->generation;
    // The text is moved into the worker callable, and the second callable brings the parse result
    // back to adoptLoaded.
    runAway([text = std::move(stored.value())] { return PurchaseHistory::parseStoredText(text); },
            [this, generation](Result<QList<PurchaseModel>> parsed) { adoptLoaded(std::move(parsed), generation); });
}

void PurchaseReport::adoptLoaded(Result<QList<PurchaseModel>> parsed, quint64 generation)
{
    // On a failed parse the previous history is kept, but the rest still runs: the AppData mirror,
    // the search text, the table reload, busy off and loaded.
    if (!parsed) {
        DebugLog::write(QStringLiteral("fetchPurchase error: ") + parsed.error());
        Toast::show(this, tr("PURCHASES COULD NOT BE READ"), Toast::Kind::Error, Toast::errorDurationMs);
    } else {
        m_history.adopt(std::move(parsed.value()), generation);
    }
    appData().lists.purchases = m_history.lines();
    // The field takes the history's search text, so the field and the filter the table shows
    // agree.
    m_searchField->setText(m_history.searchText());
    showFilter();
    setBusy(false);
    Q_EMIT loaded();
}

void PurchaseReport::setBusy(bool busy)
{
    // The flag is set before showAction, so the button reads the new value.
    m_busy = busy;
    showLoading(busy);
    showAction();
}

void PurchaseReport::tapPeriodChip(int index)
{
    showSearch(m_history.selectPeriod(index));
}

void PurchaseReport::picksChanged()
{
    showAction();
}

void PurchaseReport::calculateSearch()
{
    m_searchField->clearFocus();
    // Only the totals are redrawn here; the table is not reset.
    m_history.calculateSearch();
    showTotals();
}

void PurchaseReport::showFilter()
{
    // The model is reset, so the view asks for every cell again from the history's new shown
    // lines.
    m_model->reload();
    m_table->scrollToTop();
    m_chips->setSelected(m_history.selectedPeriod());
    showTotals();
    showAction();
}

void PurchaseReport::showTotals()
{
    m_totals->setValues(m_history.totalTexts());
}

void PurchaseReport::showAction()
{
    const bool returning = m_history.hasSelection();
    m_action->setText(returning ? tr("RETURN") : tr("CLEAR"));
    m_action->setIcon(appIcon(returning ? AppIcon::ReturnSheet : AppIcon::Delete, Theme::Colour::onPrimary));
    m_action->setProperty("kind", returning ? QStringLiteral("return") : QStringLiteral("clear"));
    // Unpolishing and repolishing makes the style sheet apply again its rules keyed on the "kind"
    // property, which Qt does not do on its own when a property changes.
    m_action->style()->unpolish(m_action);
    m_action->style()->polish(m_action);
    const bool hasLines = !m_history.lines().isEmpty();
    // RETURN only needs lines. CLEAR also needs an empty search field: with "123" typed, CLEAR
    // stays disabled even though lines exist.
    const bool enabled = returning ? hasLines : hasLines && m_searchField->text().isEmpty();
    m_action->setEnabled(enabled && !m_busy && !m_acting);
}

void PurchaseReport::pressAction()
{
    // A second press while an action or the load runs is ignored.
    if (m_acting || m_busy)
        return;
    if (m_history.hasSelection())
        _returnPurchaseDialog();
    else
        _clearPurchaseDialog();
}

void PurchaseReport::_returnPurchaseDialog()
{
    // m_acting is set before the dialog opens, so the button is off while it is shown; cancelling
    // goes to endAction.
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
    // The worker gets the picked lines, their copies, the time of the press and the shown history
    // with its generation, all taken now on the UI thread.
    StoreJob::run(
        [selected = m_history.selectedLines(), stamped = m_history.selectedCopies(), now = QDateTime::currentDateTime(),
         shown = LineReturns::ShownHistory<PurchaseModel>{m_history.lines(), m_history.storedGeneration()}]() mutable {
            PurchaseReturns::Outcome outcome = PurchaseReturns::storeReturn(selected, stamped, now, shown);
            // Let go here, so that the report takes its lines out in place.
            shown = {};
            return outcome;
        },
        [screen = QPointer<PurchaseReport>(this), ids = m_history.selectedIds()](PurchaseReturns::Outcome outcome) {
            // The history replaced is freed off the window's thread.
            QList<PurchaseModel> replaced;
            // The list is taken before showReturned runs, so the list that was in AppData at that
            // moment is the one handed to dropOffThread.
            if (!outcome.cutFromShown)
                replaced = appData().lists.purchases;
            PurchaseReturns::showReturned(outcome);
            if (screen)
                screen->afterReturn(outcome, ids);
            StoreJob::dropOffThread(std::move(replaced));
        });
}

void PurchaseReport::afterReturn(const PurchaseReturns::Outcome &outcome,
                                 const QList<PurchaseHistory::LineId> &returnedIds)
{
    // On failure the history and the table are left as they were; only the action ends.
    if (endedInFailure(outcome)) {
        endAction();
        return;
    }
    if (outcome.cutFromShown) {
        // Not shared while the lines are taken out, or they would be copied.
        appData().lists.purchases.clear();
        // Only the ids captured when the return started are dropped, and the history records the
        // outcome's generation.
        m_history.dropLines(returnedIds, outcome.historyGeneration);
        appData().lists.purchases = m_history.lines();
    } else {
        // The old lines are held here, so that adopt does not free them on this thread;
        // dropOffThread frees them elsewhere.
        QList<PurchaseModel> replaced = m_history.lines();
        m_history.adopt(outcome.remaining, outcome.historyGeneration);
        StoreJob::dropOffThread(std::move(replaced));
    }
    m_searchField->setText(m_history.searchText());
    showFilter();
    // endAction comes last, so actionEnded is emitted after the table already shows the new state.
    endAction();
}

void PurchaseReport::_clearPurchaseDialog()
{
    m_acting = true;
    showAction();
    // The typed password goes to _clearPurchase; cancelling the prompt ends the action with
    // nothing changed.
    ClearAllPrompt::ask(
        this, [this](const QString &typed) { _clearPurchase(typed); }, [this] { endAction(); });
}

void PurchaseReport::_clearPurchase(const QString &typedPassword)
{
    // Written off the window's thread, as a return is; the action stays off
    // (m_acting) until the result is back.
    ClearAllPrompt::clearBehindPassword(
        this, typedPassword, [] { return PurchaseReturns::storeHistoryCleared(); },
        [](const LineReturns::Outcome &outcome) {
            // The history replaced is freed off the window's thread.
            QList<PurchaseModel> replaced = appData().lists.purchases;
            // This runs whether or not the screen is still open, and the old AppData list held in
            // replaced is freed off this thread after it.
            PurchaseReturns::showHistoryCleared(outcome);
            StoreJob::dropOffThread(std::move(replaced));
        },
        [this](const LineReturns::Outcome &outcome) { afterClear(outcome); });
}

void PurchaseReport::afterClear(const LineReturns::Outcome &outcome)
{
    // A refused or failed clear leaves the history as it was.
    if (endedInFailure(outcome)) {
        endAction();
        return;
    }
    // The lines are moved out before clear, so they are freed by dropOffThread rather than here.
    QList<PurchaseModel> replaced = m_history.lines();
    m_history.clear();
    StoreJob::dropOffThread(std::move(replaced));
    showFilter();
    endAction();
}

void PurchaseReport::endAction()
{
    // Every path ends here, whether cancelled, failed or stored, so the button is always
    // re-enabled according to the current state.
    m_acting = false;
    showAction();
    Q_EMIT actionEnded();
}
