#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The YES/NO confirmation: a modal dialog on light green with a title and a
// message. The user answers with its two buttons; a click outside does not
// close it. Every question asks before data is destroyed or changed, so a
// scanner typing digits and Return into it must not confirm it: NO has the
// focus when it opens and neither button is a default, so Return presses NO,
// and Escape and the window's close button press NO as well. It asks the
// window manager for no minimise or maximise button (a manager that shows
// minimise anyway minimises the window beneath with it). YES takes a click,
// or Tab and then Space or Return. Code may still close() it (the application quitting, say);
// then neither signal comes.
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

    // Makes it a choice between two ways on, neither the safe one (the
    // restore's "Products or All?"): it opens with neither button focused, so
    // Return presses nothing, and Escape and the window's close button cancel
    // it (cancelled()). Call before open().
    void makeChoice();

Q_SIGNALS:
    void yes();
    void no();
    // A choice closed by Escape or the window's close button.
    void cancelled();

public Q_SLOTS:
    // Escape and the window's close button: NO for a question, cancelled for
    // a choice.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Answer {
        Yes,
        No,
        Cancel
    };
    void answer(Answer given);

    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_yesButton = nullptr;
    QPushButton *m_noButton = nullptr;
    bool m_answered = false;
    bool m_choice = false;
};
