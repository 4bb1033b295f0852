#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QEvent;
class QGridLayout;
class QLabel;
class QLineEdit;

// What the sale and purchase checkout dialogs build alike: the dialog, its
// amount fields and balance line, and the way Enter and closing go.
namespace CheckoutFrame {

// Modal, deleted once closed, its style sheet's background drawn.
void setUp(QDialog *dialog, const QString &name, const QString &title);

// Two fields side by side, each under its centred caption.
QGridLayout *fieldPair(const QString &leftCaption, QWidget *left, const QString &rightCaption, QWidget *right,
                       int spacing, QWidget *parent);
// The centred line under the paid amount that shows the change or the amount due.
QLabel *balanceLine(QWidget *parent);
// Leaves a field that already shows `text` alone, so that its cursor and
// selection stay where the user put them.
void showText(QLineEdit *field, const QString &text);

// The user left the paid field: its balance is worked out. Another
// application taking the focus is not the user leaving it.
bool paidLeft(QObject *watched, QEvent *event, const QLineEdit *paidField);

// Enter in the paid field: the first works the balance out, as leaving the
// field does; the next one, with the balance of that amount shown, confirms,
// and so does one in an empty field (which then asks for the amount).
// `balancedPaid` keeps the paid text whose balance Enter showed last.
template <typename Fields, typename Confirm, typename Balance>
void paidEntered(const Fields &fields, QString &balancedPaid, Confirm confirm, Balance balance)
{
    const bool balanceShown = !fields.balanceText.isEmpty() && balancedPaid == fields.paidText;
    if (fields.paidText.trimmed().isEmpty() || balanceShown) {
        confirm();
        return;
    }
    balance();
    balancedPaid = fields.paidText;
}

// A confirming press: with a result the dialog closes, once, and `report`
// hands the result on; without one (the press asked for something) it stays.
template <typename Result, typename Report>
void closeWith(QDialog *dialog, bool &confirmed, const std::optional<Result> &result, Report report)
{
    if (!result)
        return;
    confirmed = true;
    dialog->done(QDialog::Accepted);
    report(*result);
}

// Closed any other way than by a confirming press: `cancelled` is emitted.
template <typename Dialog>
void cancelUnlessConfirmed(Dialog *dialog, const bool &confirmed, void (Dialog::*cancelled)())
{
    QObject::connect(dialog, &QDialog::rejected, dialog, [dialog, &confirmed, cancelled] {
        if (!confirmed)
            (dialog->*cancelled)();
    });
}

} // namespace CheckoutFrame
