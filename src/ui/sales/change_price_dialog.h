#pragma once

#include "ui/widgets/line_edit_dialog.h"

// CHANGE PRICE of a basket line.
//
// Object names: "changePriceDialog", "priceField" (and those of LineEditDialog).
class ChangePriceDialog : public LineEditDialog {
    Q_OBJECT
public:
    ChangePriceDialog(double price, QWidget *parent);

    QLineEdit *priceField() const { return m_price; }

Q_SIGNALS:
    void priceChosen(double price);

protected:
    void submit() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_price = nullptr;
};
