/*
 * Builds the home screen and runs its start-up work in order: it guards the main window's close,
 * starts a background backup, loads the shared lists, currency and printers, and then shows the
 * sale tab above the tab bar. Tab screens come from a static table of factories indexed by tab.
 * Each switch builds a fresh screen and deletes the old one later. Closing runs closeRequested,
 * onWindowClose, a confirm dialog, a final backup, a delay and then _destroyWindow, which lifts
 * prevent-close and closes the window. m_closing keeps a second dialog away until the first is
 * cancelled.
 */
#include "ui/start/home_screen.h"

#include "core/backup/backup_manager.h"
#include "core/global/global_values.h"
#include "core/settings/printer_lookup.h"
#include "core/start/home_loaders.h"
#include "core/utilities/debug_log.h"
#include "documents/printing/printer_listing.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_tab_bar.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/toast.h"

#include <QFutureWatcher>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace {

// One table shared by every home screen. Only the settings entry is filled at first; the others
// hold empty functions until setTabFactory fills them.
std::array<HomeScreen::TabFactory, HomeScreen::tabCount> &tabFactories()
{
    static std::array<HomeScreen::TabFactory, HomeScreen::tabCount> factories = [] {
        std::array<HomeScreen::TabFactory, HomeScreen::tabCount> made;
        made[HomeScreen::settingsTab] = &Dashboard::madeIn<SettingsScreen>;
        return made;
    }();
    return factories;
}

// The parent's window is preferred. Without a parent, or when that window is not a MainWindow, it
// falls back to the window holding the navigator's bound screen area, and returns nullptr when
// neither exists.
MainWindow *findMainWindow(QWidget *parent)
{
    if (parent) {
        if (auto *window = qobject_cast<MainWindow *>(parent->window()))
            return window;
    }
    if (QStackedWidget *area = MyNavigator::screenArea())
        return qobject_cast<MainWindow *>(area->window());
    return nullptr;
}

} // namespace

// Out-of-range indices are ignored. Because the table is static, a factory set here serves every
// later tab switch of any home screen.
void HomeScreen::setTabFactory(int index, TabFactory factory)
{
    if (index >= 0 && index < tabCount)
        tabFactories()[size_t(index)] = std::move(factory);
}

// An out-of-range index yields an empty function, which _onItemTapped treats like a missing
// factory.
HomeScreen::TabFactory HomeScreen::tabFactory(int index)
{
    if (index < 0 || index >= tabCount)
        return {};
    return tabFactories()[size_t(index)];
}

HomeScreen::HomeScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeScreen"));

    // Runs first because it reads parentWidget(), which the QWidget base has already set.
    _preventWindowClose();
    _doBackup();
    appData().business.taxInclusivePrice = true;
    m_tabBar = new HomeTabBar(this);
    // Other screens reach the tab bar through this pointer, so it must be set before anything they
    // run can ask for it.
    appData().bottomBarKey = m_tabBar;
    _loadLists();
    _getCurrency();
    _getAvailablePrinter();

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("homeBody"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_body, 1);
    layout->addWidget(m_tabBar);

    connect(m_tabBar, &HomeTabBar::tabSelected, this, &HomeScreen::_onItemTapped);
    // The bar starts with no selection (-1), so this always emits tabSelected. The connection
    // above turns that into the first tab screen, which shows without a colour change; it needs
    // m_body and m_bodyLayout, which is why it comes last.
    m_tabBar->selectTab(m_selectedIndex);
}

HomeScreen::~HomeScreen()
{
    // The close request stops reaching this screen (its connection dies with
    // it); prevent-close stays on, so the close button does nothing until the
    // next home screen listens.
}

// When no main window is found, the close button stays unguarded and only a log line records it.
void HomeScreen::_preventWindowClose()
{
    m_window = findMainWindow(parentWidget());
    if (!m_window) {
        DebugLog::write(QStringLiteral("HomeScreen: no main window to guard"));
        return;
    }
    m_window->setPreventClose(true);
    connect(m_window, &MainWindow::closeRequested, this, &HomeScreen::onWindowClose);
}

void HomeScreen::_doBackup()
{
    // Runs on its own; the closing backup waits for it.
    auto *watcher = new QFutureWatcher<BackupManager::Outcome>(this);
    // The watcher is a child of this screen, so if the screen goes first the watcher and this slot
    // go with it. It is deleted later because this slot runs from its own signal.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const BackupManager::Outcome done = watcher->result();
        watcher->deleteLater();
        SettingsScreen::showKeptAside(this, done);
    });
    watcher->setFuture(BackupManager::backupDataAsync());
}

void HomeScreen::_loadLists()
{
    // A failed load is only logged; the screen still builds.
    if (const Status loaded = HomeLoaders::loadAll(); !loaded)
        DebugLog::write(QStringLiteral("HomeScreen: ") + loaded.error());
}

void HomeScreen::_getCurrency()
{
    HomeLoaders::getCurrency();
}

void HomeScreen::_getAvailablePrinter()
{
    // The saved printers are known at once, listed or not: a print while the
    // service does not answer says so, never that no printer was chosen.
    if (const Status saved = PrinterLookup::setPrinterIndex(); !saved)
        DebugLog::write(QStringLiteral("HomeScreen: ") + saved.error());
    // The printer list arrives later through this callback. A listing error is only logged and
    // leaves the saved printer index from setPrinterIndex in place.
    PrinterListing::list(this, [](const Result<QList<PrinterInfo>> &listed) {
        if (!listed) {
            DebugLog::write(QStringLiteral("Error getting printers: ") + listed.error());
            return;
        }
        if (const Status found = PrinterLookup::getAvailablePrinter(*listed); !found)
            DebugLog::write(QStringLiteral("HomeScreen: ") + found.error());
    });
}

void HomeScreen::_onItemTapped(int index)
{
    // Choosing the shown tab again does nothing, unless its screen has already been deleted (the
    // QPointer is null); then it is rebuilt.
    if (index < 0 || index >= tabCount)
        return;
    if (index == m_selectedIndex && m_currentTab)
        return;
    m_selectedIndex = index;

    // The old tab screen may be the one whose slot asked for the change, so it
    // goes once control is back in the event loop.
    if (QWidget *old = m_currentTab) {
        // Taking it out of the layout now lets the new screen have the space at once, before the
        // deferred delete runs.
        m_bodyLayout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    const TabFactory factory = tabFactory(index);
    // The factory gets m_body as the parent, so the screen is made where it will show.
    QWidget *screen = factory ? factory(m_body) : nullptr;
    // A missing factory, or one that returns nullptr, gets an empty placeholder named "emptyTab"
    // instead.
    if (!screen) {
        screen = new QWidget(m_body);
        screen->setObjectName(QStringLiteral("emptyTab"));
    }
    m_currentTab = screen;
    m_bodyLayout->addWidget(screen);
    // Children added to a parent that is already visible stay hidden until they are shown.
    screen->show();
}

void HomeScreen::onWindowClose()
{
    // Ignored while a dialog or close is under way, after the window is gone, and once
    // prevent-close has been lifted by _destroyWindow.
    if (m_closing || !m_window || !m_window->preventClose())
        return;
    m_closing = true;
    _closeTindrel();
}

void HomeScreen::_closeTindrel()
{
    // Confirming leaves m_closing set until the window is gone; cancelling clears it, so the next
    // close request asks again.
    ConfirmDialog::ask(
        this, tr("CLOSE"), tr("Are you sure you want to close the Tindrel?"), [this] { _backupAndClose(); },
        [this] { m_closing = false; });
}

void HomeScreen::_showToast()
{
    // The toast lasts closeDelayMs (5000 ms), the same wait used after a successful final backup.
    Toast::show(this, tr("CLOSING TINDREL POS, PLEASE WAIT..."), Toast::Kind::Success, closeDelayMs);
}

void HomeScreen::_backupAndClose()
{
    _showToast();
    auto *watcher = new QFutureWatcher<BackupManager::Outcome>(this);
    // A failed backup is logged and the window closes at once. A successful one waits closeDelayMs
    // on a precise timer bound to this screen, so the timer dies with the screen.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const BackupManager::Outcome done = watcher->result();
        watcher->deleteLater();
        SettingsScreen::showKeptAside(this, done);
        if (!done.status) {
            DebugLog::write(QStringLiteral("Data backup error"));
            _destroyWindow();
            return;
        }
        QTimer::singleShot(closeDelayMs, Qt::PreciseTimer, this, &HomeScreen::_destroyWindow);
    });
    // Waits for a backup still running, such as the one of this screen's start.
    watcher->setFuture(BackupManager::backupDataAsync());
}

void HomeScreen::_destroyWindow()
{
    if (!m_window)
        return;
    // Prevent-close is lifted first; if closeRequested arrives again, onWindowClose returns early
    // because preventClose is then false.
    m_window->setPreventClose(false);
    m_window->close();
}
