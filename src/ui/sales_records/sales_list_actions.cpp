// The sold-items list's returning, clearing and re-adding: the app-bar buttons
// "Add all items to cart" and "Delete all sales", and RETURN in the bottom strip.

#include "core/global/global_values.h"
#include "core/sales/basket.h"
#include "core/sales_records/sales_returns.h"
#include "core/shared_preferences/store_job.h"
#include "ui/sales_records/sales_list.h"
#include "ui/sales_records/sales_list_documents.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/clear_all_prompt.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/record_table_model.h"
#include "ui/widgets/toast.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

QToolButton *appBarButton(const QString &name, AppIcon icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon, Theme::Colour::onPrimary));
    button->setIconSize(QSize(26, 26));
    button->setToolTip(tip);
    button->setFixedWidth(50);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

void SalesList::_appBarActions()
{
    m_addToCart = appBarButton(QStringLiteral("addToCartButton"), AppIcon::Cart, tr("Add all items to cart"), m_appBar);
    connect(m_addToCart, &QToolButton::clicked, this, &SalesList::addToBasket);
    m_deleteAll = appBarButton(QStringLiteral("deleteAllButton"), AppIcon::Delete, tr("Delete all sales"), m_appBar);
    connect(m_deleteAll, &QToolButton::clicked, this, &SalesList::_clearSalesDialog);
    // Cart, then the documents' PDF and print, then delete.
    m_appBar->addAction(m_addToCart);
    m_documents = new SalesListDocuments(this, [this](bool busy) { setDocumentsBusy(busy); });
    m_appBar->addAction(m_deleteAll);
    m_addToCart->hide();
    m_deleteAll->hide();
    connect(this, &SalesList::selectionChanged, this, &SalesList::showActions);
}

QWidget *SalesList::_returnButton()
{
    m_return = new QPushButton(appIcon(AppIcon::ReturnSheet, Theme::Colour::onPrimary), tr("RETURN"));
    m_return->setObjectName(QStringLiteral("actionButton"));
    m_return->setProperty("kind", QStringLiteral("return"));
    m_return->setStyleSheet(Theme::SalesRecords::actionButtons());
    m_return->setMinimumSize(150, 45);
    m_return->setCursor(Qt::PointingHandCursor);
    m_return->hide();
    connect(m_return, &QPushButton::clicked, this, &SalesList::_returnSalesDialog);
    return m_return;
}

void SalesList::showActions()
{
    if (!m_addToCart || !m_return || !m_searchField)
        return;
    m_addToCart->setVisible(m_items.isInvoiceView());
    m_addToCart->setEnabled(!isBusy() && !m_acting);
    m_deleteAll->setVisible(m_items.shownCount() > 0 && m_searchField->text().isEmpty());
    m_deleteAll->setEnabled(!isBusy() && !m_acting);
    // busy does not stop a return; a return or clearing under way does.
    m_return->setVisible(m_items.hasSelection());
    m_return->setEnabled(!m_items.lines().isEmpty() && !m_acting);
}

void SalesList::_returnSalesDialog()
{
    if (m_acting || !m_items.hasSelection())
        return;
    m_acting = true;
    showActions();
    ConfirmDialog *dialog = ConfirmDialog::ask(
        this, tr("RETURN ITEMS"), tr("Do you really want to return the selected sale items?"),
        [this] { _returnSales(); }, [this] { endAction(); });
    dialog->setObjectName(QStringLiteral("returnConfirmation"));
}

void SalesList::_returnSales()
{
    // The selection is taken and dropped before anything is written, so that
    // nothing can return it a second time.
    const QList<SoldItems::LineId> ids = m_items.selectedIds();
    QList<SalesModel> selected;
    for (SoldItems::LineId id : ids)
        selected.append(m_items.line(id));
    const QList<SalesModel> stamped = m_items.selectedCopies();
    m_items.clearSelection();
    appData().lists.selectedSales.clear();
    m_model->selectionChanged();
    m_hadSelection = false;
    Q_EMIT selectionChanged();

    // The store is written off the window's thread; RETURN, CLEAR and the
    // cart stay off (m_acting) until the result is back.
    setCursor(Qt::BusyCursor);
    struct Returned {
        SalesReturns::Outcome outcome;
        SoldItems::Loaded loaded;
    };
    StoreJob::run(
        [selected, stamped, now = QDateTime::currentDateTime(),
         shown = LineReturns::ShownHistory<SalesModel>{m_items.lines(), m_items.storedGeneration()}]() mutable {
            Returned r{SalesReturns::storeReturn(selected, stamped, now, shown), {}};
            // Let go here, so that the list takes its lines out in place.
            shown = {};
            if (r.outcome.ok() && !r.outcome.cutFromShown) {
                r.loaded = SoldItems::loadedFrom(std::move(r.outcome.remaining));
                r.loaded.generation = r.outcome.historyGeneration;
            }
            return r;
        },
        [screen = QPointer<SalesList>(this), ids](Returned r) {
            SalesReturns::showReturned(r.outcome);
            if (screen)
                screen->afterReturn(r.outcome, std::move(r.loaded), ids);
        });
}

void SalesList::afterReturn(const SalesReturns::Outcome &outcome, SoldItems::Loaded loaded,
                            const QList<SoldItems::LineId> &returnedIds)
{
    if (endedInFailure(outcome)) {
        endAction();
        return;
    }
    if (outcome.cutFromShown) {
        // Not shared while the lines are taken out, or they would be copied.
        appData().lists.sales.clear();
        m_items.dropLines(returnedIds, outcome.historyGeneration);
    } else {
        // The history replaced is freed off the window's thread.
        QList<SalesModel> replaced = m_items.lines();
        m_items.adopt(std::move(loaded));
        StoreJob::dropOffThread(std::move(replaced));
    }
    appData().lists.sales = m_items.lines();
    // The highlighted chip again: the screen leaves the invoice view.
    m_searchField->setText(m_items.selectPeriod(m_items.selectedPeriod(), appData().session.shiftId));
    showFilter();
    endAction();
}

void SalesList::_clearSalesDialog()
{
    if (m_acting || isBusy())
        return;
    m_acting = true;
    showActions();
    ClearAllPrompt::ask(
        this, [this](const QString &typed) { _clearSales(typed); }, [this] { endAction(); });
}

void SalesList::_clearSales(const QString &typedPassword)
{
    // Written off the window's thread, as a return is; the actions stay off
    // (m_acting) until the result is back.
    ClearAllPrompt::clearBehindPassword(
        this, typedPassword, [] { return SalesReturns::storeHistoryCleared(); },
        [](const LineReturns::Outcome &outcome) { SalesReturns::showHistoryCleared(outcome); },
        [this](const LineReturns::Outcome &outcome) { afterClear(outcome); });
}

void SalesList::afterClear(const LineReturns::Outcome &outcome)
{
    if (endedInFailure(outcome)) {
        endAction();
        return;
    }
    // The history replaced is freed off the window's thread.
    QList<SalesModel> replaced = m_items.lines();
    m_items.adopt(SoldItems::Loaded());
    StoreJob::dropOffThread(std::move(replaced));
    showFilter();
    endAction();
}

void SalesList::endAction()
{
    m_acting = false;
    showActions();
    Q_EMIT actionEnded();
}

void SalesList::addToBasket()
{
    if (isBusy() || m_acting || !m_items.isInvoiceView())
        return;
    // The screen is on its way out: a second press must not close the one below.
    m_acting = true;
    showActions();
    SalesBasket basket;
    basket.putBackInvoice(m_items.shownRecords());
    if (m_openSalesReport)
        m_openSalesReport();
    MyNavigator::pop();
}
