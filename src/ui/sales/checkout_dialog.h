#pragma once

#include "core/sales/checkout_math.h"
#include "core/sales/complete_sale.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "PAYMENT METHOD": one chip per payment method, 400 wide; a click outside
// does not close it.
//
// Full: a chip selects its method (a second tap on it deselects it), and
// CONTINUE (enabled only while a method is selected) goes on to the checkout
// dialog; " CANCEL " and the close icon change nothing.
// Smart: a chip selects its method, closes the dialog and goes on at once;
// the forward arrow asks for the full dialogs instead.
//
// The selected chip is AppData::paymentMethodIndex (-1 for none). The dialog
// closes before it reports, and deletes itself once closed.
class PaymentMethodDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Full, Smart };

    explicit PaymentMethodDialog(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QPushButton *chip(int index) const { return m_chips.value(index); }
    QPushButton *continueButton() const { return m_continue; }

Q_SIGNALS:
    // A chip was selected; `method` is its text.
    void methodSelected(int index, const QString &method);
    // Go on with the selected method: CONTINUE, or a chip of the smart dialog.
    void continued();
    // The smart dialog's arrow.
    void fullDialogsRequested();
    // Closed by its close icon, " CANCEL " or Escape.
    void cancelled();

private:
    void chipTapped(int index);
    void refresh();

    Kind m_kind;
    QList<QPushButton *> m_chips;
    QPushButton *m_continue = nullptr;
    bool m_reported = false;
};

// "CHECKOUT SALE": the tax mode, a discount as a rate or an amount, the paid
// amount with the change or the amount due, and CHECKOUT; 350 wide, a click
// outside does not close it. The arithmetic is CheckoutMath's; the dialog
// keeps its fields in a CheckoutMath::CheckoutFields and shows them.
//
// A tap on a discount field empties both; on the paid field empties it; on
// the read-only total copies it into paid. Leaving the paid field shows the
// balance. A tick on a tax-mode box stores the mode at once. CHECKOUT with an
// empty paid field asks for it and stays; otherwise the dialog closes and
// reports the decision. The close icon closes it and changes nothing else.
class CheckoutDialog : public QDialog {
    Q_OBJECT
public:
    // `fields` as the CHECKOUT tap left them; the dialog opens them.
    explicit CheckoutDialog(const CheckoutMath::CheckoutFields &fields, QWidget *parent = nullptr);

    const CheckoutMath::CheckoutFields &fields() const { return m_fields; }

Q_SIGNALS:
    // CHECKOUT with a paid amount; the dialog has closed.
    void checkoutConfirmed(const CheckoutMath::CheckoutDecision &decision);
    // The tax mode was stored; the screen's total follows it.
    void taxModeSwitched();
    // Closed without a checkout.
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseTaxMode(bool inclusive);
    void rateEdited(const QString &text);
    void amountEdited(const QString &text);
    void checkout();
    void showFields();
    void showTaxMode();

    CheckoutMath::CheckoutFields m_fields;
    QCheckBox *m_inclusiveBox = nullptr;
    QCheckBox *m_exclusiveBox = nullptr;
    QLineEdit *m_rateField = nullptr;
    QLineEdit *m_amountField = nullptr;
    QLabel *m_discountMessage = nullptr;
    QLineEdit *m_paidField = nullptr;
    QLineEdit *m_totalField = nullptr;
    QLabel *m_balanceLine = nullptr;
    QPushButton *m_checkoutButton = nullptr;
    bool m_confirmed = false;
};

// What the checkout needs of the sales screen.
struct CheckoutHooks {
    // The screen's busy flag: set while a sale is stored or a document made.
    std::function<bool()> isBusy;
    std::function<void(bool)> setBusy;
    // At once after the sale is stored: the basket, the sums, the customer
    // and the back-dating emptied, a new sales id, the scan field focused.
    std::function<void()> resetAfterSale;
    // 250 ms after the reset: the basket cleared once more and the products
    // read again from the store, so the catalogue shows the stored stock.
    std::function<void()> clearBasket;
    // The screen's total follows a new tax mode.
    std::function<void()> refreshAmount;
};

// One CHECKOUT tap, from the payment method to the stored sale.
//
// start() does what the tap does (the total set to T0, no method chosen) and
// opens the smart or the full payment dialog as AppData::smartCheckout says.
// The sale is stored by CompleteSale::completeSale while the screen is busy.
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
