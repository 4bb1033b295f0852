#pragma once

#include "core/sales/checkout_math.h"
#include "ui/widgets/checkout_frame.h"
#include "ui/widgets/scan_burst.h"

class QCheckBox;
class QPushButton;

// "CHECKOUT SALE": the tax mode, a discount as a rate or an amount, the paid
// amount with the change or the amount due, and CHECKOUT; 350 wide, a click
// outside does not close it. The arithmetic is CheckoutMath's; the dialog
// keeps its fields in a CheckoutMath::CheckoutFields and shows them.
//
// A tap on a discount field empties both; on the paid field empties it; on
// the read-only total copies it into paid. Leaving the paid field shows the
// balance; so does Enter in it, and a second Enter is CHECKOUT (which Tab
// reaches too, Space or Return pressing it). A tick on a
// tax-mode box stores the mode at once. CHECKOUT with an empty paid field
// asks for it and stays; otherwise the dialog closes and reports the
// decision. The close icon closes it and changes nothing else.
class CheckoutDialog : public CheckoutFrame, public ScanBurst::KeepsState {
    Q_OBJECT
public:
    // `fields` as the CHECKOUT tap left them; the dialog opens them.
    explicit CheckoutDialog(const CheckoutMath::CheckoutFields &fields, QWidget *parent = nullptr);

    const CheckoutMath::CheckoutFields &fields() const { return m_fields; }

Q_SIGNALS:
    // CHECKOUT with a paid amount; the dialog has closed. Closed without a
    // checkout, it emits cancelled().
    void checkoutConfirmed(const CheckoutMath::CheckoutDecision &decision);

public:
    // A refused scan leaves the discount, the total and the paid amount as
    // they were, not as its keys and their giving back made them.
    std::any heldState() const override { return m_fields; }
    void giveBackState(const std::any &state) override;

private:
    void fieldPressed(QObject *field) override;
    void showBalance() override;
    // Enter confirms as CHECKOUT.
    void confirmByEnter() override { checkout(); }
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
    QPushButton *m_checkoutButton = nullptr;
};
