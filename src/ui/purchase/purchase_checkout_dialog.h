#pragma once

#include "core/purchase/purchase_checkout.h"

#include <QDialog>

class QLabel;
class QLineEdit;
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
class PurchaseCheckoutDialog : public QDialog {
    Q_OBJECT
public:
    // `fields` as ADD PURCHASE left them.
    explicit PurchaseCheckoutDialog(const PurchaseCheckout::Fields &fields, QWidget *parent = nullptr);

    const PurchaseCheckout::Fields &fields() const { return m_fields; }
    QLineEdit *paidField() const { return m_paidField; }
    QLineEdit *totalField() const { return m_totalField; }
    QLabel *balanceLine() const { return m_balanceLine; }
    QPushButton *accountButton() const { return m_accountButton; }
    QPushButton *cashButton() const { return m_cashButton; }

Q_SIGNALS:
    // ACCOUNT or CASH with a paid amount; the dialog has closed.
    void paymentChosen(const PurchaseCheckout::Payment &payment);
    // Closed without a payment.
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const QString &method);
    void paidReturned();
    void showFields();

    PurchaseCheckout::Fields m_fields;
    QLineEdit *m_paidField = nullptr;
    QLineEdit *m_totalField = nullptr;
    QLabel *m_balanceLine = nullptr;
    QPushButton *m_accountButton = nullptr;
    QPushButton *m_cashButton = nullptr;
    bool m_chosen = false;
    // The paid text whose balance Enter showed last.
    QString m_balancedPaid;
};
