#pragma once

#include "core/purchase/purchase_checkout.h"
#include "ui/widgets/line_edit_dialog.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// EDIT QUANTITY of a purchase line. DONE and Enter both try the typed
// quantity; a quantity that is empty, not a number or not above 0 keeps the
// dialog open with "Enter a valid quantity" (DONE) or "Enter quantity"
// (Enter) under the field. A press on the field empties it and the message.
//
// Object names: "purchaseQuantityDialog", "quantityField", "messageLabel",
// "cancelButton", "doneButton".
class PurchaseQuantityDialog : public LineEditDialog {
    Q_OBJECT
public:
    PurchaseQuantityDialog(const QString &quantityText, QWidget *parent);

    QLineEdit *quantityField() const { return m_quantity; }

Q_SIGNALS:
    // A valid quantity; the dialog closes.
    void quantityChosen(double quantity);

protected:
    void submit() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tryQuantity(const LocalText &refusal);

    QLineEdit *m_quantity = nullptr;
};

// The purchase's checkout: the amount paid beside the read-only total, the
// balance line, and ACCOUNT and CASH. The X at the end of the title closes it
// and saves nothing; a press outside does not close it. The arithmetic is
// PurchaseCheckout's.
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
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(const QString &method);
    void showFields();

    PurchaseCheckout::Fields m_fields;
    QLineEdit *m_paidField = nullptr;
    QLineEdit *m_totalField = nullptr;
    QLabel *m_balanceLine = nullptr;
    QPushButton *m_accountButton = nullptr;
    QPushButton *m_cashButton = nullptr;
    bool m_chosen = false;
};
