#pragma once

#include <QDialog>
#include <QList>

class QPushButton;

// "PAYMENT METHOD": one chip per payment method, 400 wide; a click outside
// does not close it.
//
// Full: a chip selects its method (a second tap on it deselects it), and
// CONTINUE (enabled only while a method is selected) goes on to the checkout
// dialog; " CANCEL " and the close icon change nothing.
// Smart: a chip selects its method, closes the dialog and goes on at once;
// the forward arrow asks for the full dialogs instead.
//
// The selected chip is AppData::paymentMethodIndex (-1 for none). The dialog
// closes before it reports, and deletes itself once closed.
//
// Keys: it opens with no button or chip focused; Tab reaches the arrow, the
// chips, " CANCEL " and CONTINUE, and Space or Return presses the focused one
// as a tap; Return elsewhere is CONTINUE; Escape closes it as the close icon.
class PaymentMethodDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind {
        Full,
        Smart
    };

    explicit PaymentMethodDialog(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QPushButton *chip(int index) const { return m_chips.value(index); }
    QPushButton *continueButton() const { return m_continue; }

Q_SIGNALS:
    // A chip was selected; `method` is its text.
    void methodSelected(int index, const QString &method);
    // Go on with the selected method: CONTINUE, or a chip of the smart dialog.
    void continued();
    // The smart dialog's arrow.
    void fullDialogsRequested();
    // Closed by its close icon, " CANCEL " or Escape.
    void cancelled();

private:
    void chipTapped(int index);
    void refresh();

    Kind m_kind;
    QList<QPushButton *> m_chips;
    QPushButton *m_continue = nullptr;
    bool m_reported = false;
};
