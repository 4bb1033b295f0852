#pragma once

#include <QDialog>

class QLineEdit;

// The margins of roll pages, in millimetres. Opened over the paper-size
// dialog; DONE stores the four margins at once, an empty field stores nothing.
class MarginDialog : public QDialog {
    Q_OBJECT
public:
    explicit MarginDialog(QWidget *parent = nullptr);

    QLineEdit *field(int side) const { return m_fields[side]; }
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

private:
    void _updateMargins();

    QLineEdit *m_fields[4] = {};
};
