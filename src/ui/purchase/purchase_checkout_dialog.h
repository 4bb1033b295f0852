#pragma once

#include "core/purchase/purchase_checkout.h"
#include "ui/widgets/checkout_frame.h"

class QPushButton;

// The purchase's checkout: the amount paid beside the read-only total, the
// balance line, and ACCOUNT and CASH. The X at the end of the title closes it
// and saves nothing, and so does Escape; a press outside does not close it.
// The arithmetic is PurchaseCheckout's.
//
// The keys go as in the sale's checkout: Enter in the paid field shows the
// balance, and a second Enter is CASH (an empty field asks for the amount at
// the first). Tab goes from the paid field to ACCOUNT and CASH, and Space or
// Return presses the one it is on.
//
// Object names: "purchaseCheckoutDialog", "checkoutTitle",
// "checkoutCloseButton", "paidField", "totalField", "balanceLine",
// "accountButton", "cashButton".
class PurchaseCheckoutDialog : public CheckoutFrame {
    Q_OBJECT
public:
    // `fields` as ADD PURCHASE left them.
    explicit PurchaseCheckoutDialog(const PurchaseCheckout::Fields &fields, QWidget *parent = nullptr);

    const PurchaseCheckout::Fields &fields() const { return m_fields; }
    QPushButton *accountButton() const { return m_accountButton; }
    QPushButton *cashButton() const { return m_cashButton; }

Q_SIGNALS:
    // ACCOUNT or CASH with a paid amount; the dialog has closed. Closed
    // without a payment, it emits cancelled().
    void paymentChosen(const PurchaseCheckout::Payment &payment);

private:
    void fieldPressed(QObject *field) override;
    void showBalance() override;
    // Enter confirms as CASH.
    void confirmByEnter() override;
    void choose(const QString &method);
    void showFields();

    PurchaseCheckout::Fields m_fields;
    QPushButton *m_accountButton = nullptr;
    QPushButton *m_cashButton = nullptr;
};
