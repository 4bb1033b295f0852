#pragma once

#include "ui/widgets/line_edit_dialog.h"

// PRODUCT NAME of a basket line.
//
// Object names: "productNameDialog", "nameField" (and those of LineEditDialog).
class ProductNameDialog : public LineEditDialog {
    Q_OBJECT
public:
    ProductNameDialog(const QString &name, QWidget *parent);

    QLineEdit *nameField() const { return m_name; }

Q_SIGNALS:
    void nameChosen(const QString &name);

protected:
    void submit() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_name = nullptr;
};
