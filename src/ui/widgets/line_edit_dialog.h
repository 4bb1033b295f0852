#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The basket line dialogs of the sales screen: EDIT QUANTITY, CHANGE PRICE,
// PRODUCT NAME and the picture. Each opens with open(), reports a valid entry
// through its signal, closes, and deletes itself. A wrong entry shows its red
// message under the field and the dialog stays open with what was typed.
//
// Object names: "quantityField", "amountField", "priceField", "nameField",
// "messageLabel", "cancelButton", "doneButton".
class LineEditDialog : public QDialog {
    Q_OBJECT
public:
    QLabel *messageLabel() const { return m_message; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    LineEditDialog(const QString &title, QWidget *parent);

    // Lays out the fields, the message line and the two buttons.
    void setFields(const QList<QLineEdit *> &fields);
    void showMessage(const QString &text);
    // DONE or Enter in a field.
    virtual void submit() = 0;

private:
    QLabel *m_message = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_done = nullptr;
};

// EDIT QUANTITY: a quantity, or an amount of money that the line's price turns
// into a quantity.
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

// CHANGE PRICE.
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

// PRODUCT NAME.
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

// The product's picture, large; a file that cannot be read shows a filled square.
class PictureDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int side = 242;

    PictureDialog(const QString &path, QWidget *parent);

    // Whether the file could be shown.
    bool showsPicture() const { return m_shows; }

private:
    bool m_shows = false;
};
