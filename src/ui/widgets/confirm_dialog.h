#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The YES/NO confirmation: a modal dialog on light green with a title and a
// message. The user answers with its two buttons: neither a click outside,
// nor Escape, nor the window's close button closes it. Code may still
// close() it (the application quitting, say); then neither signal comes.
//
// Open it with open(); it reports through yes() or no() and then deletes
// itself.
class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmDialog(const QString &title, const QString &message, QWidget *parent = nullptr);

    // Opens a confirmation and runs `onYes` or `onNo` after it closed.
    static ConfirmDialog *ask(QWidget *parent, const QString &title, const QString &message,
                              std::function<void()> onYes, std::function<void()> onNo = {});

    // "  YES  " and "  NO  " (or their Arabic forms): the labels keep two
    // blanks on each side.
    static QString buttonLabel(const QString &word);

    QPushButton *yesButton() const { return m_yesButton; }
    QPushButton *noButton() const { return m_noButton; }

Q_SIGNALS:
    void yes();
    void no();

public Q_SLOTS:
    // Only the buttons close the dialog.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void answer(bool confirmed);

    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_yesButton = nullptr;
    QPushButton *m_noButton = nullptr;
    bool m_answered = false;
};
