#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// Chooses the paper for one printer: an A4 sheet or an 80 mm roll (with its
// margins). DONE reports the choice; the screen stores it. Only its buttons
// close it: Escape and the window's close button count as CANCEL (QDialog's
// own reject), and a click outside does nothing.
class PaperSizeDialog : public QDialog {
    Q_OBJECT
public:
    PaperSizeDialog(int position, const QString &name, QWidget *parent = nullptr);

    int position() const { return m_position; }
    QString printerName() const { return m_name; }

Q_SIGNALS:
    void chosen(int position, const QString &name, bool is80mm);
    void marginStoreFailed(const QString &why);

private:
    void _tick(bool a4);
    void _refresh();

    int m_position;
    QString m_name;
    bool m_a4 = false;
    bool m_roll = false;
    bool m_choiceMade = false;
    QCheckBox *m_a4Box = nullptr;
    QCheckBox *m_rollBox = nullptr;
    QPushButton *m_setMargin = nullptr;
    QPushButton *m_done = nullptr;
};
