#pragma once

#include "core/start/login.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The login over the splash screen: a username and a password, and two ways
// in. It has no cancel: only a successful login closes it. Nothing is checked
// until a button is pressed, and Enter in the password field does not log in.
//
// Open it with open(); it reports a successful login through loggedIn(), after
// it closed.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int logoHeight = 160;
    static constexpr int formWidth = 350;

    explicit LoginDialog(QWidget *parent = nullptr);

    QLineEdit *usernameField() const { return m_username; }
    QLineEdit *passwordField() const { return m_password; }
    QLabel *usernameError() const { return m_usernameError; }
    QLabel *passwordError() const { return m_passwordError; }
    QLabel *errorLine() const { return m_error; }
    QPushButton *continueLastShiftButton() const { return m_continue; }
    QPushButton *newShiftButton() const { return m_newShift; }

Q_SIGNALS:
    void loggedIn();

public Q_SLOTS:
    // Escape and the window's close button end up here: ignored.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool validate();
    void submit(Login::Shift shift);

    QLineEdit *m_username = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_usernameError = nullptr;
    QLabel *m_passwordError = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_newShift = nullptr;
    bool m_busy = false;
};
