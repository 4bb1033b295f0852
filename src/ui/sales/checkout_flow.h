#pragma once

#include "core/sales/checkout_math.h"
#include "core/sales/complete_sale.h"
#include "ui/sales/payment_method_dialog.h"

#include <QObject>
#include <QPointer>

#include <functional>

// What the checkout needs of the sales screen.
struct CheckoutHooks {
    // The screen's busy flag: set while a sale is stored or a document made.
    std::function<bool()> isBusy;
    std::function<void(bool)> setBusy;
    // From the write of the sale to the second clearing: the scans typed
    // meanwhile wait, and then go to the next sale's basket.
    std::function<void(bool)> holdScans;
    // At once after the sale is stored: the basket, the sums, the customer
    // and the back-dating emptied, a new sales id, the scan field focused.
    std::function<void()> resetAfterSale;
    // 250 ms after the reset: the basket cleared once more and the sold
    // products given the stock the store now has for them.
    std::function<void(const QList<StockDeltas::Delta> &storedStock)> clearBasket;
};

// One CHECKOUT tap, from the payment method to the stored sale.
//
// start() does what the tap does (the total set to T0, no method chosen) and
// opens the smart or the full payment dialog as AppData::smartCheckout says.
// The sale is stored off the window's thread (StoreJob) while the screen is busy.
// A stored sale resets the screen, schedules the second clearing and emits
// saleStored(): the point where the receipt is printed or offered. A sale
// that cannot be stored shows a red toast on the screen and leaves the basket
// as it was; no receipt follows.
//
// The flow is a child of the screen and deletes itself when it ends.
class CheckoutFlow : public QObject {
    Q_OBJECT
public:
    // Nothing (and no dialog) when the basket is empty, the screen is busy or
    // a checkout of this screen is still open.
    static CheckoutFlow *start(QWidget *screen, CheckoutHooks hooks, CompleteSale::Clock clock = {});

    // The dialog on show, if any.
    QDialog *currentDialog() const { return m_dialog; }
    QString paymentMethod() const { return m_paymentMethod; }

Q_SIGNALS:
    // A chip chose the method; new basket lines may carry it.
    void paymentMethodChosen(const QString &method);
    // The sale is stored and the screen reset: print or offer the receipt here.
    void saleStored();
    // The sale was not stored (the toast has shown `message`).
    void saleFailed(const QString &message);
    // The flow is over, whatever the outcome.
    void finished();

private:
    CheckoutFlow(QWidget *screen, CheckoutHooks hooks, CompleteSale::Clock clock);

    void openPaymentDialog(PaymentMethodDialog::Kind kind);
    void openCheckoutDialog();
    void complete(const CheckoutMath::CheckoutDecision &decision);
    // On the UI thread once the sale's write is back.
    void stored(const CompleteSale::Outcome &outcome);
    void finish();

    QPointer<QWidget> m_screen;
    CheckoutHooks m_hooks;
    CompleteSale::Clock m_clock;
    QString m_paymentMethod = QString::fromLatin1(CheckoutMath::initialPaymentMethod);
    CheckoutMath::CheckoutFields m_fields;
    QPointer<QDialog> m_dialog;
    bool m_completing = false;
    bool m_finished = false;
};
