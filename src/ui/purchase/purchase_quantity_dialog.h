#pragma once

#include "core/l10n/local_text.h"
#include "ui/widgets/line_edit_dialog.h"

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
