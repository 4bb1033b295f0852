/*
 * Builds the settings dashboard and drives its manual backup and restore. A static table of page
 * factories feeds the dashboard base. Backup is confirmed first, then a QFutureWatcher waits on
 * ManualBackup's future and reports the result as a toast. Restore asks for a password and a
 * confirmation, copies the store through StoreJob, then offers "Products" or "All"; a choice that
 * succeeds replaces every screen with the splash route. m_busy, set through _setBusy, turns both
 * bar buttons off, and each entry point returns at once while a job runs.
 */
#include "ui/settings/settings_screen.h"

#include "core/backup/backup_manager.h"
#include "core/backup/manual_backup.h"
#include "core/backup/store_history.h"
#include "core/shared_preferences/store_job.h"
#include "ui/settings/about_screen.h"
#include "ui/settings/business_settings.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/palette.h"
#include "ui/users/users_screen.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/toast.h"

#include <QDateTime>
#include <QDir>
#include <QFutureWatcher>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace {

Dashboard::PageRegistry<SettingsScreen::pageCount> &pageFactories()
{
    // A function-local static, so the registry is built once on first use and setPageFactory edits
    // that same instance. printerPage gets no factory here; one has to be set through
    // setPageFactory.
    static Dashboard::PageRegistry<SettingsScreen::pageCount> factories = [] {
        Dashboard::PageRegistry<SettingsScreen::pageCount> made;
        made.set(SettingsScreen::usersPage, &Dashboard::madeIn<UsersScreen>);
        made.set(SettingsScreen::businessPage, &Dashboard::madeIn<BusinessSettings>);
        made.set(SettingsScreen::aboutPage, &Dashboard::madeIn<AboutScreen>);
        return made;
    }();
    return factories;
}

// Entries follow the Page enum's order, users 0 through about 3, so entry i pairs with page index
// i.
QList<Dashboard::Page> pages()
{
    return {
        {"usersButton", SettingsScreen::tr("Users"), AppIcon::Person},
        {"businessButton", SettingsScreen::tr("Business"), AppIcon::Building},
        {"printerButton", SettingsScreen::tr("Printer"), AppIcon::Printer},
        {"aboutButton", SettingsScreen::tr("About"), AppIcon::Announcement},
    };
}

QString settingsFileSystemError()
{
    return SettingsScreen::tr("Something went wrong with the file system");
}

QString restoreComplete()
{
    return SettingsScreen::tr("Restore is complete!");
}

QToolButton *settingsBarButton(const QString &name, AppIcon icon, const QString &tip, QWidget *parent)
{
    // Both bar buttons share this look. The app bar is the parent and owns the button.
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon, Theme::Colour::onPrimary));
    button->setIconSize(QSize(26, 26));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFixedWidth(SettingsScreen::barButtonWidth);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

void SettingsScreen::setPageFactory(int index, PageFactory factory)
{
    pageFactories().set(index, std::move(factory));
}

SettingsScreen::PageFactory SettingsScreen::pageFactory(int index)
{
    return pageFactories().get(index);
}

void SettingsScreen::openPage(const PageFactory &make)
{
    // Each tap builds a new page inside the navigator's screen area and pushes it on top.
    MyNavigator::push(make(MyNavigator::screenArea()));
}

SettingsScreen::SettingsScreen(QWidget *parent)
    : DashboardScreen(QStringLiteral("settings"), tr("Settings"), pages(), &SettingsScreen::pageFactory, parent)
{
    m_backupButton = settingsBarButton(QStringLiteral("backupButton"), AppIcon::Devices, tr("Backup"), appBar());
    connect(m_backupButton, &QToolButton::clicked, this, &SettingsScreen::_initBackup);
    m_restoreButton = settingsBarButton(QStringLiteral("restoreButton"), AppIcon::Replay, tr("Restore"), appBar());
    connect(m_restoreButton, &QToolButton::clicked, this, &SettingsScreen::_passwordDialog);
    appBar()->addAction(m_backupButton);
    appBar()->addAction(m_restoreButton);
    // The bar keeps a margin of its own at the end.
    auto *gap = new QWidget(appBar());
    // Tops up the bar's own right margin to barEndGap. For example, a margin of 6 gives a 4 px
    // gap, so the end spacing totals 10. A margin above 10 gives 0 through qMax.
    gap->setFixedWidth(qMax(0, barEndGap - appBar()->layout()->contentsMargins().right()));
    appBar()->addAction(gap);
}

void SettingsScreen::_setBusy(bool busy)
{
    // The flag is what the entry points check; disabling the buttons only shows that state.
    m_busy = busy;
    m_backupButton->setEnabled(!busy);
    m_restoreButton->setEnabled(!busy);
}

void SettingsScreen::_initBackup()
{
    if (m_busy)
        return;
    // The dialog calls _backup only on a yes. _backup checks m_busy again because a restore may
    // have started while the dialog stood open.
    ConfirmDialog *dialog = ConfirmDialog::ask(
        this, tr("Backup"), tr("Are you sure you want to take the full backup of Tindrel to document folder"),
        [this] { _backup(); });
    dialog->setObjectName(QStringLiteral("backupConfirmation"));
}

void SettingsScreen::_backup()
{
    if (m_busy)
        return;
    _setBusy(true);
    // Parented to the screen, so it goes with the screen if that closes first. Otherwise it
    // deletes itself through deleteLater once finished.
    auto *watcher = new QFutureWatcher<BackupManager::Outcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const BackupManager::Outcome done = watcher->result();
        watcher->deleteLater();
        _setBusy(false);
        // A failed status shows the error toast. Success with nothing moved aside shows the plain
        // toast. Otherwise showKeptAside lists where copies were kept.
        if (!done.status)
            _showToastError(settingsFileSystemError());
        else if (done.keptAside.isEmpty() && done.keptEarlier.isEmpty())
            _showToastSuccess(tr("Backup is complete!"));
        else
            showKeptAside(this, done);
    });
    // The finished handler is connected before the future is set, so the result reaches it.
    watcher->setFuture(ManualBackup::backupToDocumentsAsync());
}

void SettingsScreen::_passwordDialog()
{
    if (m_busy)
        return;
    // _initRestore runs from the prompt's callback, and the restore goes on only from there.
    PasswordPrompt *prompt = PasswordPrompt::ask(this, [this] { _initRestore(); });
    prompt->setObjectName(QStringLiteral("restorePasswordPrompt"));
}

void SettingsScreen::_initRestore()
{
    // No busy check here: _restore makes it after the warning is accepted.
    ConfirmDialog *dialog =
        ConfirmDialog::ask(this, tr("Restore"),
                           tr("Warning! Restore from backup will be replaced all current data from Tindrel. "
                              "Are you sure you want to continue?"),
                           [this] { _restore(); });
    dialog->setObjectName(QStringLiteral("restoreConfirmation"));
}

void SettingsScreen::_restore()
{
    if (m_busy)
        return;
    // On success the flag is never cleared again. Only the failure branch below turns the buttons
    // back on.
    _setBusy(true);
    // The copy and the reload of the store run off the window's thread.
    StoreJob::run(
        [now = QDateTime::currentDateTime()] {
            const Status restored = ManualBackup::restoreStoreFromDocuments(now);
            // Only a successful restore is recorded in the store history.
            if (restored)
                StoreHistory::markRestoredStore();
            return restored;
        },
        [screen = QPointer<SettingsScreen>(this)](const Status &restored) {
            // forgetUsers depends only on the result, so it runs even when the screen is gone. The
            // QPointer then guards every use of the screen.
            if (restored)
                ManualBackup::forgetUsers();
            if (!screen)
                return;
            if (!restored) {
                screen->_setBusy(false);
                screen->_showToastError(settingsFileSystemError());
                return;
            }
            // The data folder now holds the backup: only a start
            // over leaves this screen, so the buttons stay off.
            screen->_restoreType();
        });
}

void SettingsScreen::_restoreType()
{
    // A ConfirmDialog reused as a two-way choice: yes is relabelled "Products" and no is
    // relabelled "All".
    auto *dialog = new ConfirmDialog(tr("Restore"), tr("Which restoration do you want, Products or All?"), this);
    dialog->setObjectName(QStringLiteral("restoreTypeDialog"));
    dialog->yesButton()->setText(ConfirmDialog::buttonLabel(tr("Products")));
    dialog->yesButton()->setObjectName(QStringLiteral("productsButton"));
    dialog->noButton()->setText(ConfirmDialog::buttonLabel(tr("All")));
    dialog->noButton()->setObjectName(QStringLiteral("allButton"));
    // "Products" erases the sales, users, customers and profile just restored:
    // no key chooses it. A cancel erases nothing, which is what "All" does;
    // the screens still hold the data from before, so it starts over too.
    dialog->makeChoice();
    connect(dialog, &ConfirmDialog::yes, this, &SettingsScreen::_restoreProducts);
    // "All" and a cancel share one handler, so both show the same toast and start over.
    const auto restoredAll = [this] {
        _showToastSuccess(restoreComplete());
        _startOver();
    };
    connect(dialog, &ConfirmDialog::no, this, restoredAll);
    connect(dialog, &ConfirmDialog::cancelled, this, restoredAll);
    dialog->open();
}

void SettingsScreen::_restoreProducts()
{
    // No busy check: the flag is still on from _restore, which led here.
    StoreJob::run(
        [now = QDateTime::currentDateTime()] {
            const Status kept = ManualBackup::keepStoreBeforeReset(BackupManager::documentsCopyPath(), now);
            // The data is cleared only after the pre-reset copy is kept. A failed keep is passed
            // on unchanged as the job's Status.
            return kept ? ManualBackup::clearStoredPreviousData() : kept;
        },
        [screen = QPointer<SettingsScreen>(this)](const Status &cleared) {
            if (cleared)
                ManualBackup::forgetPreviousData();
            if (!screen)
                return;
            if (!cleared) {
                // Nothing was written: the choice is offered again.
                screen->_showToastError(settingsFileSystemError());
                screen->_restoreType();
                return;
            }
            screen->_showToastSuccess(restoreComplete());
            // Timed on the window: the settings tab may be gone by then.
            QTimer::singleShot(productsRestartDelayMs, screen->window(), &SettingsScreen::_startOver);
        });
}

void SettingsScreen::_startOver()
{
    // createRoute may return null, and then the current screens stay as they are.
    if (QWidget *splash = MyNavigator::createRoute(QString::fromLatin1(MyNavigator::splashRoute)))
        MyNavigator::replaceAll(splash);
}

void SettingsScreen::showKeptAside(QWidget *anyWidget, const BackupManager::Outcome &done)
{
    // Lists paths one per line, with native separators, which are backslashes on Windows.
    auto places = [](const QStringList &paths) {
        QStringList shown;
        for (const QString &path : paths)
            shown.append(QDir::toNativeSeparators(path));
        return shown.join(QLatin1Char('\n'));
    };
    QStringList parts;
    if (!done.keptAside.isEmpty())
        parts.append(tr("A backup made from other data was kept whole at:\n%1").arg(places(done.keptAside)));
    if (!done.keptEarlier.isEmpty())
        parts.append(tr("An earlier backup was kept whole at:\n%1").arg(places(done.keptEarlier)));
    // Lets callers pass any outcome; one with both lists empty shows nothing.
    if (parts.isEmpty())
        return;
    // Both notes go into one toast, separated by a newline.
    Toast::show(anyWidget, parts.join(QLatin1Char('\n')), Toast::Kind::Success, Toast::noticeDurationMs);
}

void SettingsScreen::_showToastSuccess(const QString &text)
{
    Toast::success(this, text);
}

void SettingsScreen::_showToastError(const QString &text)
{
    Toast::error(this, text);
}
