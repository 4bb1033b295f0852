#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "ENTER PASSWORD": the prompt that guards every destructive action. It opens
// with an empty field and no error each time; a refused entry shows
// "Enter valid password" and keeps the prompt open for another try. CANCEL,
// Escape and a click beside it close it without effect.
class PasswordPrompt : public QDialog {
    Q_OBJECT
public:
    using Check = std::function<bool(const QString &typed)>;

    // `check` decides whether an entry passes; by default the logged-in
    // user's admin password.
    explicit PasswordPrompt(QWidget *parent = nullptr, Check check = {});

    // Opens a prompt; `onAccepted` runs after it closed on an accepted entry.
    static PasswordPrompt *ask(QWidget *parent, std::function<void()> onAccepted, Check check = {});

    QLineEdit *field() const { return m_field; }
    QLabel *errorLine() const { return m_error; }

Q_SIGNALS:
    void passwordAccepted();

private:
    void submit();

    Check m_check;
    QLineEdit *m_field = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_done = nullptr;
};
