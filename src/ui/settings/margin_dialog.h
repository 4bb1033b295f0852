#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The margins of roll pages, in millimetres. Opened over the paper-size
// dialog; DONE stores the four margins at once. A field DONE cannot read
// (empty, or not a number) keeps the dialog open, says which one under the
// fields and takes the focus; nothing is stored.
//
// Only its buttons close it; Escape is CANCEL. Enter in a field moves on to
// the next one, and in the last (Bottom) it is DONE.
//
// Object names: "marginDialog", "marginLeftField", "marginRightField",
// "marginTopField", "marginBottomField", "marginMessage",
// "marginCancelButton", "marginDoneButton".
class MarginDialog : public QDialog {
    Q_OBJECT
public:
    explicit MarginDialog(QWidget *parent = nullptr);

    QLineEdit *field(int side) const { return m_fields[side]; }
    QLabel *messageLabel() const { return m_message; }
    enum Side {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3
    };

public Q_SLOTS:
    // Only CANCEL and DONE close it.
    void reject() override {}

Q_SIGNALS:
    // A margin could not be stored.
    void storeFailed(const QString &why);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _done();
    void _updateMargins();

    QLineEdit *m_fields[4] = {};
    QString m_labels[4];
    QLabel *m_message = nullptr;
    QPushButton *m_cancel = nullptr;
};
