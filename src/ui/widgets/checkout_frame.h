#pragma once

#include <QDialog>
#include <QString>

#include <initializer_list>
#include <optional>

class QEvent;
class QGridLayout;
class QLabel;
class QLineEdit;

// What the sale and purchase checkout dialogs share: the dialog itself, the
// paid and total fields and the balance line, the way a press on a field,
// leaving the paid field and Enter in it go, and the closing.
class CheckoutFrame : public QDialog {
    Q_OBJECT
public:
    QLineEdit *paidField() const { return m_paidField; }
    QLineEdit *totalField() const { return m_totalField; }
    QLabel *balanceLine() const { return m_balanceLine; }

    // Two fields side by side, each under its centred caption.
    static QGridLayout *fieldPair(const QString &leftCaption, QWidget *left, const QString &rightCaption,
                                  QWidget *right, int spacing, QWidget *parent);
    // Leaves a field that already shows `text` alone, so that its cursor and
    // selection stay where the user put them.
    static void showText(QLineEdit *field, const QString &text);

Q_SIGNALS:
    // Closed any other way than by a confirming press.
    void cancelled();

protected:
    // Modal, deleted once closed, its style sheet's background drawn.
    CheckoutFrame(const QString &name, const QString &title, QWidget *parent);

    // Takes the paid field and the read-only total (named "paidField" and
    // "totalField"), and makes the balance line under them.
    void takeAmounts(QLineEdit *paid, QLineEdit *total);
    // Centred figures whose presses fieldPressed() hears.
    void watchFields(std::initializer_list<QLineEdit *> fields);

    bool eventFilter(QObject *watched, QEvent *event) override;
    // A press on one of the watched fields.
    virtual void fieldPressed(QObject *field) = 0;
    // The balance of the paid amount worked out and shown: leaving the paid
    // field does it, and so does the first Enter in it.
    virtual void showBalance() = 0;
    // The press that Enter in the paid field stands for.
    virtual void confirmByEnter() = 0;

    // Enter in the paid field: the first works the balance out; the next one,
    // with the balance of that amount shown, confirms, and so does one in an
    // empty field (which then asks for the amount).
    template <typename Fields>
    void paidEntered(const Fields &fields)
    {
        const bool balanceShown = !fields.balanceText.isEmpty() && m_balancedPaid == fields.paidText;
        if (fields.paidText.trimmed().isEmpty() || balanceShown) {
            confirmByEnter();
            return;
        }
        showBalance();
        m_balancedPaid = fields.paidText;
    }

    // A confirming press: with a result the dialog closes, once, and
    // `report` hands the result on; without one (the press asked for
    // something) it stays.
    template <typename Result, typename Report>
    void closeWith(const std::optional<Result> &result, Report report)
    {
        if (!result)
            return;
        m_confirmed = true;
        done(QDialog::Accepted);
        report(*result);
    }
    bool isConfirmed() const { return m_confirmed; }

    QLineEdit *m_paidField = nullptr;
    QLineEdit *m_totalField = nullptr;
    QLabel *m_balanceLine = nullptr;

private:
    bool m_confirmed = false;
    // The paid text whose balance Enter showed last.
    QString m_balancedPaid;
};
