#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// "SELECT PAPER SIZE": two round boxes, at most one ticked; DONE is enabled
// exactly while one is. Object names: "paperSizeDialog", "a4PaperBox",
// "rollPaperBox", "cancelButton", "doneButton".
class SharePaperDialog : public QDialog {
    Q_OBJECT
public:
    enum class Paper {
        A4,
        Roll80mm
    };

    explicit SharePaperDialog(QWidget *parent = nullptr);

Q_SIGNALS:
    // DONE; the dialog has closed.
    void paperChosen(SharePaperDialog::Paper paper);

private:
    void ticked(QCheckBox *box, bool on);

    QCheckBox *m_a4 = nullptr;
    QCheckBox *m_roll = nullptr;
    QPushButton *m_done = nullptr;
};
