#pragma once

#include "core/start/fresh_start.h"
#include "core/utilities/result.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>

class ConfirmDialog;
class LoginDialog;
class QDialog;
class QLabel;
class QTimer;

// The first screen of every start (the route "/splash"). While it shows the
// logo, a loading animation, the credit line and the version, it lists the
// printers and then either opens business settings (first run), or loads the
// users and settings and goes on to the home screen (no users) or the login
// dialog. A store that cannot be read leads to the offer to restore it from
// the automatic backup; a long press on the logo asks for that restore by hand.
// A first run on a store without data, while a copy holds a shop's data
// (FreshStart), first offers that copy, naming where it lies.
// While either offer stands, the window's close button presses its NO. While
// the login stands, the window's close, as the login's own, ends the
// application at once, as long as no home screen has been shown in this
// process (the window then does not prevent its close).
//
// The store may still be loading on the thread pool when the splash opens
// (StoreLoad): the splash then shows at once and its steps wait for the load's
// end, their delays still counted from the splash's start, so a load shorter
// than the delays costs no time at all.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *version = "1.3.7";

    static constexpr int logoHeight = 180;
    static constexpr int firstRunDelayMs = 2000;
    static constexpr int loadDelayMs = 1000;
    static constexpr int decisionDelayMs = 2000;
    static constexpr int restoreOfferDelayMs = 2000;
    static constexpr int restartDelayMs = 2000;
    static constexpr int longPressMs = 600;

    explicit SplashScreen(QWidget *parent = nullptr);
    ~SplashScreen() override;

    // The logos at a height in device-independent pixels, sharp at `ratio`.
    static QPixmap getLogoEnglish(int height, qreal ratio = 1.0);
    static QPixmap getLogoArabic(int height, qreal ratio = 1.0);
    // The logo of the active language.
    static QPixmap logo(int height, qreal ratio = 1.0);

    // Set by a long press on the logo while a restore is being asked for: the
    // timed steps then neither load nor navigate.
    bool restoring() const { return m_restoring; }
    QLabel *logoLabel() const { return m_logo; }
    // The login dialog once it is open.
    LoginDialog *loginDialog() const;

    // What a long press on the logo does.
    void onLogoLongPress();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // `load` is the result of the background load the splash waited for.
    void _getAuth(const Status &load = {});
    // Runs `step` `delayMs` after the splash started, at once when that is past.
    void _atSplashTime(int delayMs, const std::function<void()> &step);
    void _getPrinters();
    void _loadAndScheduleDecision();
    void _decide();
    void _loginDialog();
    bool _loginStands() const;
    // The window manager's close of the login or of the window beneath it.
    void _closeAtTheLogin();
    void _initAutoRestore();
    // Shows `dialog` over the splash without holding the window's close back;
    // a click on the window hands the keyboard back to it.
    void _standOver(QDialog *dialog);
    // Shows an offer that the window's close answers NO.
    void _standOffer(ConfirmDialog *offer);
    void _initRestore();
    // A store without a shop that found a shop's copy asks whether to restore
    // it; NO goes on as the start would have (the set-up on a first run), YES
    // restores it and starts again.
    void _offerFoundCopy(const FreshStart::Found &found);
    void _restoreFoundCopy(const FreshStart::Found &found);
    void _askAdminThenRestore();
    // YES in either restore dialog; `askAgain` opens that dialog again when the copy failed.
    void _copyJsonFile(const std::function<void()> &askAgain);
    void _showToastSuccess(const QString &text);
    bool _isShown() const;
    void _setRestoring(bool restoring);

    static void _restart();
    static void _quit(QWidget *anyWidget);

    QLabel *m_logo = nullptr;
    QTimer *m_pressTimer = nullptr;
    QPointer<LoginDialog> m_loginDialog;
    QPointer<ConfirmDialog> m_restoreOffer;
    // The dialog last shown without modality (an offer or the login).
    QPointer<QDialog> m_standing;
    QElapsedTimer m_started;
    bool m_loading = false;
    // The store could not be loaded: no step reads it again before a restore.
    bool m_loadFailed = false;
    bool m_restoreAskedWhileLoading = false;
    bool m_restoring = false;
    bool m_usersUnreadable = false;
    bool m_restarting = false;
};
