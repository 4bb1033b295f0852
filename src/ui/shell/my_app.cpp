/*
 * Sets up and runs the application. setUp registers paths, loads assets and fonts, then applies
 * language, font, theme and desktop keys. createMainWindow builds the window once and opens the
 * splash route. run executes the event loop, then settles print work and records in a file-level
 * flag whether print calls ended. endIfPrintingStuck reads that flag, so it means something only
 * after run has returned.
 */
#include "ui/shell/my_app.h"

#include "core/shared_preferences/store_job.h"
#include "core/start/running_copy_lock.h"
#include "core/utilities/app_paths.h"
#include "documents/printing/print_jobs_under_way.h"
#include "documents/printing/printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/global_assets.h"
#include "ui/theme/palette.h"
#include "ui/theme/type_scale.h"
#include "ui/widgets/desktop_keys.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>

MyApp::MyApp() = default;

MyApp::~MyApp() = default;

void MyApp::setUp(QApplication &app)
{
    AppPaths::registerApplication();
    GlobalAssets::ensureLoaded();
    GlobalAssets::loadFonts();
    applyLanguage();
    applyFont(app);
    applyTheme(app);
    DesktopKeys::install(app);
}

MainWindow *MyApp::createMainWindow()
{
    // Built once; later calls return the same window.
    if (!m_window) {
        m_window = std::make_unique<MainWindow>();
        // The splash route comes after the window because MainWindow's constructor binds the
        // navigator to its screen area.
        if (QWidget *splash = MyNavigator::createRoute(QString::fromLatin1(MyNavigator::splashRoute)))
            MyNavigator::replaceAll(splash);
    }
    return m_window.get();
}

namespace {

// Whether the print service's calls had all ended at the close.
bool printCallsEnded = true;

} // namespace

int MyApp::run(QApplication &app)
{
    const int code = app.exec();
    PrintJobsUnderWay::finishAll();
    // Kept for endIfPrintingStuck, which reads it after the event loop has ended.
    printCallsEnded = PrintingService::instance().settleAtClose();
    return code;
}

void MyApp::endIfPrintingStuck(RunningCopyLock &lock, int code)
{
    // Normally returns, so shutdown goes on as usual.
    if (printCallsEnded)
        return;
    // Store jobs end and the lock is released first. Then every C output stream is flushed,
    // because _Exit runs no destructors or atexit handlers.
    StoreJob::waitForAll();
    lock.release();
    std::fflush(nullptr);
    std::_Exit(code);
}

void MyApp::applyFont(QApplication &app)
{
    QFont font = app.font();
    // The Arabic family is listed after the main one for glyphs the main family lacks.
    font.setFamilies(
        {QString::fromLatin1(GlobalAssets::fontFamily), QString::fromLatin1(GlobalAssets::arabicFontFamily)});
    font.setPixelSize(Theme::TextSize::body);
    app.setFont(font);
}

void MyApp::applyTheme(QApplication &app)
{
    // One look on every desktop, whatever style the system would pick.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);

    // Read after setStyle, so the colours not set below are Fusion's own.
    QPalette palette = app.style()->standardPalette();
    palette.setColor(QPalette::Window, Theme::Colour::background);
    palette.setColor(QPalette::Base, Theme::Colour::surface);
    palette.setColor(QPalette::AlternateBase, Theme::Colour::field);
    palette.setColor(QPalette::Highlight, Theme::Colour::primary);
    palette.setColor(QPalette::HighlightedText, Theme::Colour::onPrimary);
    palette.setColor(QPalette::Link, Theme::Colour::primary);
    palette.setColor(QPalette::PlaceholderText, Theme::Colour::accent);
    app.setPalette(palette);
}

void MyApp::applyLanguage()
{
    // Chooses among the system's preferred languages and loads that translation.
    AppLocalizations::load(L10n::resolve(L10n::systemPreferredLanguages()));
}
