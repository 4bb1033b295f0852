#pragma once

#include "core/l10n/local_text.h"
#include "ui/widgets/line_edit_dialog.h"

#include <QString>

#include <functional>
#include <optional>

// EDIT QUANTITY of a basket line, checked by the tab's rules. DONE and Enter
// both try the typed quantity; one the rules refuse keeps the dialog open
// with the rules' message under the field. With an amount field, an amount of
// money typed there becomes the quantity. A press on a field empties it and
// the message.
//
// Object names: the rules' name ("editQuantityDialog",
// "purchaseQuantityDialog"), "quantityField", "amountField" (and those of
// LineEditDialog).
class QuantityDialog : public LineEditDialog {
    Q_OBJECT
public:
    struct Rules {
        QString name;
        // The quantity to apply, or nothing for a refused text.
        std::function<std::optional<double>(const QString &text)> valid;
        // The message of a quantity refused on DONE, and on Enter.
        LocalText refusedOnDone;
        LocalText refusedOnEnter;
        // The quantity an amount of money gives, or nothing; unset for no amount field.
        std::function<std::optional<QString>(const QString &amount)> quantityForAmount;
        // Set on the quantity field when not none.
        Qt::InputMethodHints hints = Qt::ImhNone;
    };

    QuantityDialog(const QString &quantityText, Rules rules, QWidget *parent);

    QLineEdit *quantityField() const { return m_quantity; }
    // nullptr without an amount field.
    QLineEdit *amountField() const { return m_amount; }

Q_SIGNALS:
    // A valid quantity; the dialog closes.
    void quantityChosen(double quantity);

protected:
    void submit() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tryQuantity(const LocalText &refusal);

    Rules m_rules;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_amount = nullptr;
};
