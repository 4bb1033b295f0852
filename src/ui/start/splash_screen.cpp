#include "ui/start/splash_screen.h"

#include "core/backup/store_history.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/settings/printer_lookup.h"
#include "core/shared_preferences/store_job.h"
#include "core/start/fresh_start.h"
#include "core/start/startup_loader.h"
#include "core/start/startup_restore.h"
#include "core/start/store_load.h"
#include "core/users/access.h"
#include "core/utilities/debug_log.h"
#include "documents/printing/printer_listing.h"
#include "ui/l10n/app_localizations.h"
#include "ui/settings/business_settings.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/login_dialog.h"
#include "ui/theme/global_assets.h"
#include "ui/theme/palette.h"
#include "ui/theme/start_styles.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/seams.h"
#include "ui/widgets/toast.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFutureWatcher>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

QString restoreTitle()
{
    return SplashScreen::tr("Restore");
}

QString splashFileSystemError()
{
    return SplashScreen::tr("Something went wrong with the file system");
}

QPixmap scaledLogo(const char *resource, int height, qreal ratio)
{
    GlobalAssets::ensureLoaded();
    QPixmap pixmap(QString::fromLatin1(resource));
    if (pixmap.isNull())
        return pixmap;
    pixmap = pixmap.scaledToHeight(qRound(height * ratio), Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Twelve lines round a centre, the brightest one turning clockwise.
class SpinningLines : public QWidget {
public:
    explicit SpinningLines(QWidget *parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
    {
        setObjectName(QStringLiteral("loadingAnimation"));
        setFixedSize(48, 48);
        m_animation->setStartValue(0);
        m_animation->setEndValue(lineCount);
        m_animation->setDuration(1000);
        m_animation->setLoopCount(-1);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            const int step = value.toInt() % lineCount;
            if (step != m_step) {
                m_step = step;
                update();
            }
        });
    }

protected:
    void showEvent(QShowEvent *) override { m_animation->start(); }
    void hideEvent(QHideEvent *) override { m_animation->stop(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        const qreal radius = qMin(width(), height()) / 2.0;
        QPen pen(Theme::Colour::onPrimary, radius / 6.0, Qt::SolidLine, Qt::RoundCap);
        for (int i = 0; i < lineCount; ++i) {
            // The line of the current step is opaque; those behind it fade out.
            const int age = (m_step - i + lineCount) % lineCount;
            QColor colour = Theme::Colour::onPrimary;
            colour.setAlphaF(1.0 - 0.8 * age / (lineCount - 1));
            pen.setColor(colour);
            p.setPen(pen);
            p.save();
            p.rotate(360.0 * i / lineCount);
            p.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
            p.restore();
        }
    }

private:
    static constexpr int lineCount = 12;
    QVariantAnimation *m_animation;
    int m_step = 0;
};

} // namespace

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splashScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::Colour::primary);
    palette.setColor(QPalette::WindowText, Theme::Colour::onPrimary);
    setPalette(palette);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("splashLogo"));
    m_logo->setAlignment(Qt::AlignCenter);
    // The logo is drawn in the primary green: a light plate keeps it readable.
    m_logo->setStyleSheet(Theme::Start::splashLogo());
    m_logo->setPixmap(logo(logoHeight, devicePixelRatioF()));
    m_logo->installEventFilter(this);

    m_pressTimer = new QTimer(this);
    m_pressTimer->setSingleShot(true);
    m_pressTimer->setInterval(longPressMs);
    connect(m_pressTimer, &QTimer::timeout, this, &SplashScreen::onLogoLongPress);

    auto *spinner = new SpinningLines(this);

    auto *credit = new QLabel(tr("Powered by Kestrune"), this);
    credit->setObjectName(QStringLiteral("splashCredit"));
    credit->setAlignment(Qt::AlignCenter);
    credit->setStyleSheet(Theme::Start::splashCredit());

    auto *versionLine = new QLabel(tr("Version") + QStringLiteral(": ") + QString::fromLatin1(version), this);
    versionLine->setObjectName(QStringLiteral("splashVersion"));
    versionLine->setAlignment(Qt::AlignCenter);
    versionLine->setStyleSheet(Theme::Start::splashVersion());

    auto *upper = new QVBoxLayout;
    upper->addStretch(1);
    upper->addWidget(m_logo, 0, Qt::AlignCenter);
    upper->addStretch(1);

    auto *lower = new QVBoxLayout;
    lower->setSpacing(12);
    lower->addStretch(1);
    lower->addWidget(spinner, 0, Qt::AlignHCenter);
    lower->addWidget(credit, 0, Qt::AlignHCenter);
    lower->addWidget(versionLine, 0, Qt::AlignHCenter);
    lower->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addLayout(upper, 2);
    layout->addLayout(lower, 1);

    // The delays count from here.
    m_started.start();
    if (StoreLoad::isRunning()) {
        m_loading = true;
        auto *watcher = new QFutureWatcher<Status>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            m_loading = false;
            const Status loaded = watcher->future().result();
            watcher->deleteLater();
            _getAuth(loaded);
            if (m_restoreAskedWhileLoading)
                _askAdminThenRestore();
        });
        watcher->setFuture(StoreLoad::current());
    } else {
        _getAuth();
    }
    // Asked after the first paint; the list comes back while the splash runs.
    QTimer::singleShot(0, this, &SplashScreen::_getPrinters);
}

SplashScreen::~SplashScreen() = default;

LoginDialog *SplashScreen::loginDialog() const
{
    return m_loginDialog;
}

QPixmap SplashScreen::getLogoEnglish(int height, qreal ratio)
{
    return scaledLogo(GlobalAssets::logoEnglish, height, ratio);
}

QPixmap SplashScreen::getLogoArabic(int height, qreal ratio)
{
    return scaledLogo(GlobalAssets::logoArabic, height, ratio);
}

QPixmap SplashScreen::logo(int height, qreal ratio)
{
    return AppLocalizations::isArabic() ? getLogoArabic(height, ratio) : getLogoEnglish(height, ratio);
}

bool SplashScreen::_isShown() const
{
    return !m_restarting && MyNavigator::current() == this;
}

void SplashScreen::_setRestoring(bool restoring)
{
    m_restoring = restoring;
    m_logo->setCursor(restoring ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void SplashScreen::_getPrinters()
{
    // The list is the application's, not the splash's: a service slow to
    // answer still fills it after the home screen has taken over.
    // A listing that succeeds gives the kitchen its printers (PrinterListing).
    PrinterListing::list(QCoreApplication::instance(), [](const Result<QList<PrinterInfo>> &printers) {
        if (!printers)
            DebugLog::write(QStringLiteral("_getPrinters error: ") + printers.error());
    });
}

void SplashScreen::_atSplashTime(int delayMs, const std::function<void()> &step)
{
    QTimer::singleShot(int(qMax<qint64>(0, delayMs - m_started.elapsed())), this, step);
}

void SplashScreen::_getAuth(const Status &load)
{
    // A failed load is not tried again here: that would read the whole file
    // once more on this thread.
    m_loadFailed = !load;
    const Result<bool> firstRun = load ? StartupLoader::isFirstRunStart() : Result<bool>::failure(load.error());
    if (!firstRun) {
        DebugLog::write(QStringLiteral("_getAuth error: ") + firstRun.error());
        _atSplashTime(restoreOfferDelayMs, [this] {
            if (_isShown() && !m_restoring)
                _initAutoRestore();
        });
        return;
    }
    appData().session.firstRun = firstRun.value();
    appData().session.notifyChanged();
    // A store that holds no shop is offered the copy that holds one, set up or not.
    std::optional<FreshStart::Found> found = FreshStart::takeFound();
    if (firstRun.value() || found) {
        _atSplashTime(firstRunDelayMs, [this, found = std::move(found)] {
            if (!_isShown() || m_restoring)
                return;
            if (found)
                _offerFoundCopy(*found);
            else
                MyNavigator::push(new BusinessSettings);
        });
        return;
    }
    _atSplashTime(loadDelayMs, [this] { _loadAndScheduleDecision(); });
}

void SplashScreen::_loadAndScheduleDecision()
{
    if (!_isShown())
        return;
    _atSplashTime(loadDelayMs + decisionDelayMs, [this] { _decide(); });
    if (m_restoring)
        return;
    // A users text that cannot be read must not open the application without
    // a login: the decision offers the restore instead.
    m_usersUnreadable = !StartupLoader::_getUsers();
    if (m_restoring)
        return;
    // An absent "country_code" or "invoice_number" is stored off the window's
    // thread: the write is of the whole store.
    StartupLoader::Defaults absent;
    if (!StartupLoader::_getDataWithoutDefaults(&absent) || !absent.any())
        return;
    StoreJob::run([absent] { return StartupLoader::storeDefaults(absent); },
                  [splash = QPointer<SplashScreen>(this), absent](const Status &stored) {
                      if (stored)
                          StartupLoader::showDefaults(absent);
                      else if (splash)
                          Toast::error(splash, splashFileSystemError());
                  });
}

void SplashScreen::_decide()
{
    if (!_isShown())
        return;
    if (m_usersUnreadable) {
        if (!m_restoring)
            _initAutoRestore();
        return;
    }
    if (appData().lists.users.isEmpty()) {
        if (!m_restoring)
            MyNavigator::goToHomeScreen();
        return;
    }
    _setRestoring(false);
    _loginDialog();
}

void SplashScreen::_loginDialog()
{
    if (m_loginDialog)
        return;
    m_loginDialog = new LoginDialog(this);
    connect(m_loginDialog, &LoginDialog::loggedIn, this, [] { MyNavigator::goToHomeScreen(); });
    connect(m_loginDialog, &LoginDialog::closeRequested, this, &SplashScreen::_closeAtTheLogin);
    // Over a modal question already open (the restore a long press asked
    // for), the login must be modal too, or that question would block it.
    if (QApplication::activeModalWidget())
        m_loginDialog->open();
    else
        _standOver(m_loginDialog);
}

bool SplashScreen::_loginStands() const
{
    return m_loginDialog && m_loginDialog->isVisible();
}

void SplashScreen::_closeAtTheLogin()
{
    // Once a home screen has shown, the window keeps its close for it: the
    // close does nothing until a home screen shows again.
    const auto *mainWindow = qobject_cast<const MainWindow *>(window());
    if (mainWindow && mainWindow->preventClose())
        return;
    // Nothing was changed before a login: no question and no backup.
    _quit(this);
}

bool SplashScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && event->spontaneous() && watched == window()) {
        if (m_restoreOffer && m_restoreOffer->isVisible()) {
            event->ignore();
            m_restoreOffer->noButton()->click();
            return true;
        }
        if (_loginStands()) {
            event->ignore();
            _closeAtTheLogin();
            return true;
        }
    }
    // A click on the window beneath gives the keyboard back to the dialog
    // over it, as a window manager does for a modal one.
    if (event->type() == QEvent::WindowActivate && watched == window() && m_standing && m_standing->isVisible())
        m_standing->activateWindow();
    if (watched == m_logo) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !m_restoring)
                m_pressTimer->start();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::Leave:
        case QEvent::Hide:
            m_pressTimer->stop();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SplashScreen::onLogoLongPress()
{
    if (m_restoring || m_restarting || (m_restoreOffer && m_restoreOffer->isVisible()) || _loginStands())
        return;
    _setRestoring(true);
    // Who may restore is read from the store: asked once it has loaded.
    if (m_loading) {
        m_restoreAskedWhileLoading = true;
        return;
    }
    _askAdminThenRestore();
}

void SplashScreen::_askAdminThenRestore()
{
    QList<UserListModel> users = appData().lists.users;
    if (users.isEmpty() && !m_loadFailed) {
        // Before the load of the timed steps the users are read here. A list
        // that cannot be read names nobody to ask; such a store is what the
        // restore is for, and it would be offered without a question anyway.
        if (Result<QList<UserListModel>> stored = StartupLoader::readStoredUsers(); stored)
            users = std::move(stored).value();
    }
    if (users.isEmpty()) {
        _initRestore();
        return;
    }
    PasswordPrompt *prompt = PasswordPrompt::ask(
        this, [this] { _initRestore(); },
        [users](const QString &typed) { return Access::acceptsAnyActiveAdminPassword(users, typed); });
    prompt->setObjectName(QStringLiteral("restorePasswordPrompt"));
    // Cancelled: the timed steps were held back, so the start-up begins again.
    connect(prompt, &QDialog::rejected, this, [] { _restart(); });
}

void SplashScreen::_initRestore()
{
    ConfirmDialog *dialog = ConfirmDialog::ask(
        this, restoreTitle(),
        tr("Warning! Restore from backup will be replaced all current data from Tindrel. "
           "Are you sure you want to continue?"),
        [this] { _copyJsonFile([this] { _initRestore(); }); }, [] { _restart(); });
    dialog->setObjectName(QStringLiteral("restoreConfirmation"));
}

void SplashScreen::_initAutoRestore()
{
    // The same English words in both languages: the catalogue gives them back unchanged.
    auto *offer = new ConfirmDialog(restoreTitle(),
                                    tr("Tindrel encountered some data corruption due to a system error. "
                                       "Would you like to restore the data from the last backup?"),
                                    this);
    offer->setObjectName(QStringLiteral("restoreOffer"));
    connect(offer, &ConfirmDialog::yes, this, [this] { _copyJsonFile([this] { _initAutoRestore(); }); });
    connect(offer, &ConfirmDialog::no, this, [this] { _quit(this); });
    _standOffer(offer);
}

void SplashScreen::_standOver(QDialog *dialog)
{
    // Not modal: a window under a modal dialog never hears its close button,
    // and here that close must answer the dialog (eventFilter). The logo
    // ignores long presses meanwhile, as it would under a modal dialog.
    dialog->setWindowModality(Qt::NonModal);
    window()->installEventFilter(this);
    m_standing = dialog;
    dialog->show();
}

void SplashScreen::_standOffer(ConfirmDialog *offer)
{
    m_restoreOffer = offer;
    _standOver(offer);
}

void SplashScreen::_offerFoundCopy(const FreshStart::Found &found)
{
    auto *dialog = new ConfirmDialog(restoreTitle(),
                                     tr("A copy of a shop's data was found in %1. Would you like to restore it?")
                                         .arg(QDir::toNativeSeparators(found.path)),
                                     this);
    dialog->setObjectName(QStringLiteral("foundCopyOffer"));
    connect(dialog, &ConfirmDialog::yes, this, [this, found] { _restoreFoundCopy(found); });
    connect(dialog, &ConfirmDialog::no, this, [this] {
        if (!_isShown())
            return;
        if (appData().session.firstRun)
            MyNavigator::push(new BusinessSettings);
        else
            _loadAndScheduleDecision();
    });
    _standOffer(dialog);
}

void SplashScreen::_restoreFoundCopy(const FreshStart::Found &found)
{
    // The logo's restore waits while this one runs.
    _setRestoring(true);
    StoreJob::run([found, now = QDateTime::currentDateTime()] { return FreshStart::restore(found, now); },
                  [splash = QPointer<SplashScreen>(this), found](const Status &restored) {
                      if (restored)
                          FreshStart::forgetWhatWasReplaced();
                      if (!splash)
                          return;
                      if (!restored) {
                          splash->_setRestoring(false);
                          Toast::error(splash, splashFileSystemError());
                          splash->_offerFoundCopy(found);
                          return;
                      }
                      splash->m_restarting = true;
                      splash->_showToastSuccess(tr("Restore is complete!"));
                      QTimer::singleShot(restartDelayMs, splash, [] { _restart(); });
                  });
}

void SplashScreen::_copyJsonFile(const std::function<void()> &askAgain)
{
    if (m_restarting)
        return;
    const Status copied = StartupRestore::restoreFromAutomaticBackup(QDateTime::currentDateTime());
    if (!copied) {
        // Without a backup copy nothing is shown; any other failure is the disk's.
        if (copied.error() != QLatin1String(StartupRestore::sourceMissing))
            Toast::error(this, splashFileSystemError());
        askAgain();
        return;
    }
    StoreHistory::markRestoredStore();
    m_restarting = true;
    _showToastSuccess(tr("Restore is complete!"));
    QTimer::singleShot(restartDelayMs, this, [] { _restart(); });
}

void SplashScreen::_showToastSuccess(const QString &text)
{
    Toast::success(this, text, Toast::Place::Centre);
}

void SplashScreen::_restart()
{
    MyNavigator::replaceAll(new SplashScreen);
}

void SplashScreen::_quit(QWidget *anyWidget)
{
    if (const std::function<void()> &quit = Seams::current().quit) {
        quit();
        return;
    }
    // No home screen ran, so nothing needs saving: the window goes at once.
    if (auto *window = qobject_cast<MainWindow *>(anyWidget ? anyWidget->window() : nullptr)) {
        window->setPreventClose(false);
        window->close();
    }
    QCoreApplication::quit();
}
