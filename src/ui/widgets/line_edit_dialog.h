#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The frame of the basket line dialogs (EDIT QUANTITY, CHANGE PRICE, PRODUCT
// NAME and the purchase quantity). Each opens with open(), reports a valid
// entry through its signal, closes, and deletes itself. A wrong entry shows
// its red message under the field and the dialog stays open with what was
// typed.
//
// Object names: "dialogTitle", "messageLabel", "cancelButton", "doneButton".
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
