#pragma once

#include "core/start/login.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The login over the splash screen: a username and a password, and two ways
// in. It has no cancel: only a successful login closes it. Nothing is checked
// until a button is pressed, and Enter in the password field does not log in.
// The window manager's close (its title bar button, Alt+F4) does not close it
// either, but asks the splash to end the application (closeRequested()).
//
// It reports a successful login through loggedIn(), after it closed. The
// splash shows it without modality, so that the window beneath still hears
// its own close.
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
    // The window manager asked to close the dialog; it stays open.
    void closeRequested();

public Q_SLOTS:
    // Nothing but a login closes the dialog: ignored.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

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
