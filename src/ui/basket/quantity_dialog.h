#pragma once

#include "ui/widgets/line_edit_dialog.h"

// EDIT QUANTITY: a quantity, or an amount of money that the line's price turns
// into a quantity.
//
// Object names: "editQuantityDialog", "quantityField", "amountField" (and
// those of LineEditDialog).
class EditQuantityDialog : public LineEditDialog {
    Q_OBJECT
public:
    EditQuantityDialog(const QString &quantityText, double price, QWidget *parent);

    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *amountField() const { return m_amount; }

Q_SIGNALS:
    void quantityChosen(double quantity);

protected:
    void submit() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_amount = nullptr;
    double m_price = 0.0;
};
