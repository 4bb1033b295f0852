/*
 * Runs one checkout from the CHECKOUT tap to the stored sale. start refuses when there is nothing
 * to do or a flow is still running, prepares the fields and opens the smart or full payment
 * dialog. The smart dialog completes at once or hands over to the full one, and the full one leads
 * to CheckoutDialog, whose confirmation completes the sale. complete drafts the sale and stores it
 * off the UI thread, and stored deals with the outcome. Every path ends in finish, which emits
 * finished once and deletes the flow.
 */
#include "ui/sales/checkout_flow.h"

#include "core/global/global_values.h"
#include "core/shared_preferences/store_job.h"
#include "ui/sales/checkout_dialog.h"
#include "ui/widgets/toast.h"

#include <QTimer>

using namespace CheckoutMath;

CheckoutFlow::CheckoutFlow(QWidget *screen, CheckoutHooks hooks, CompleteSale::Clock clock)
    : QObject(screen), m_screen(screen), m_hooks(std::move(hooks)), m_clock(std::move(clock))
{
}

CheckoutFlow *CheckoutFlow::start(QWidget *screen, CheckoutHooks hooks, CompleteSale::Clock clock)
{
    if (!screen || appData().sale.cartList.isEmpty())
        return nullptr;
    if (hooks.isBusy && hooks.isBusy())
        return nullptr;
    // Only direct children are searched; a flow that has finished but is not yet deleted does not
    // block a new one.
    const QList<CheckoutFlow *> running = screen->findChildren<CheckoutFlow *>(QString(), Qt::FindDirectChildrenOnly);
    for (const CheckoutFlow *flow : running) {
        if (!flow->m_finished)
            return nullptr;
    }

    auto *flow = new CheckoutFlow(screen, std::move(hooks), std::move(clock));
    flow->m_fields = checkoutTapped(BasketTotals::current());
    // No chip starts chosen, and the full dialog's CONTINUE starts disabled.
    appData().sale.paymentMethodIndex = -1;
    flow->openPaymentDialog(appData().business.smartCheckout ? PaymentMethodDialog::Kind::Smart
                                                             : PaymentMethodDialog::Kind::Full);
    return flow;
}

void CheckoutFlow::openPaymentDialog(PaymentMethodDialog::Kind kind)
{
    auto *dialog = new PaymentMethodDialog(kind, m_screen);
    // m_dialog is a QPointer, because the payment dialogs delete themselves on close; it is
    // replaced when the smart dialog hands over to the full one.
    m_dialog = dialog;
    connect(dialog, &PaymentMethodDialog::methodSelected, this, [this](int, const QString &method) {
        m_paymentMethod = method;
        Q_EMIT paymentMethodChosen(method);
    });
    connect(dialog, &PaymentMethodDialog::cancelled, this, &CheckoutFlow::finish);
    connect(dialog, &PaymentMethodDialog::fullDialogsRequested, this,
            [this] { openPaymentDialog(PaymentMethodDialog::Kind::Full); });
    // kind is captured by value: the smart dialog completes straight from the current totals
    // without a CheckoutDialog.
    connect(dialog, &PaymentMethodDialog::continued, this, [this, kind] {
        if (kind == PaymentMethodDialog::Kind::Smart)
            complete(smartCheckout(BasketTotals::current()));
        else
            openCheckoutDialog();
    });
    dialog->open();
}

void CheckoutFlow::openCheckoutDialog()
{
    auto *dialog = new CheckoutDialog(m_fields, m_screen);
    m_dialog = dialog;
    connect(dialog, &CheckoutDialog::cancelled, this, &CheckoutFlow::finish);
    connect(dialog, &CheckoutDialog::checkoutConfirmed, this, [this, dialog](const CheckoutDecision &decision) {
        // The dialog's final fields are kept before completing.
        m_fields = dialog->fields();
        complete(decision);
    });
    dialog->open();
}

void CheckoutFlow::complete(const CheckoutDecision &decision)
{
    // One completion at a time: a sale being stored or a receipt being made
    // holds the screen busy.
    if (m_completing || m_finished || (m_hooks.isBusy && m_hooks.isBusy())) {
        // A refused completion drops the decision and ends the flow.
        finish();
        return;
    }
    m_completing = true;
    if (m_hooks.setBusy)
        m_hooks.setBusy(true);

    // The sale is written off the window's thread; the screen stays busy
    // (the scans typed meanwhile wait) until it is stored.
    if (m_hooks.holdScans)
        m_hooks.holdScans(true);
    // The draft is made on the UI thread and captured by value in both lambdas, so the store and
    // the result handler see the same sale. The QPointer lets showStored run even if the flow is
    // gone by the time the write returns.
    CompleteSale::SaleDraft draft = CompleteSale::draftSale({m_paymentMethod, decision}, m_clock);
    StoreJob::run([draft] { return CompleteSale::storeSale(draft); },
                  [flow = QPointer<CheckoutFlow>(this), draft](const CompleteSale::Outcome &outcome) {
                      CompleteSale::showStored(outcome, draft);
                      if (flow)
                          flow->stored(outcome);
                  });
}

void CheckoutFlow::stored(const CompleteSale::Outcome &outcome)
{
    // On failure every hold is released and the basket is left untouched; the toast needs the
    // screen to still exist.
    if (!outcome.ok()) {
        if (m_hooks.holdScans)
            m_hooks.holdScans(false);
        if (m_hooks.setBusy)
            m_hooks.setBusy(false);
        const QString message = outcome.message().text();
        if (m_screen)
            Toast::error(m_screen, message);
        Q_EMIT saleFailed(message);
        finish();
        return;
    }

    if (m_hooks.resetAfterSale)
        m_hooks.resetAfterSale();
    if (m_hooks.setBusy)
        m_hooks.setBusy(false);
    // The second clearing gives the sold products the stock the sale stored;
    // the scans typed meanwhile go to the basket after it, so that it does
    // not clear them away.
    if (m_screen) {
        // The screen is the timer's context, so the clearing is dropped if the screen is destroyed
        // first. The hooks are copied into the lambda because finish below deletes the flow before
        // the 250 ms run out.
        QTimer::singleShot(250, m_screen.data(),
                           [clear = m_hooks.clearBasket, release = m_hooks.holdScans, stock = outcome.storedStock] {
                               if (clear)
                                   clear(stock);
                               if (release)
                                   release(false);
                           });
    }
    Q_EMIT saleStored();
    finish();
}

void CheckoutFlow::finish()
{
    // Repeated calls, for example a cancel arriving after a failed store, emit finished only once.
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished();
    deleteLater();
}
