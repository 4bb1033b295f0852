#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/running_copy_lock.h"
#include "core/utilities/debug_log.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_app.h"
#include "ui/start/second_copy_notice.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char *argv[])
{
    // No debug line of ours or of the toolkit is ever written.
    DebugLog::silenceToolkit();

    QApplication app(argc, argv);

    MyApp myApp;
    myApp.setUp(app);

    // A second copy would write its own store over the first one's sales: it
    // leaves before it reads anything. The lock is held until main returns.
    RunningCopyLock lock;
    if (lock.take() == RunningCopyLock::Outcome::HeldByAnotherCopy) {
        SecondCopyNotice::tell();
        return EXIT_FAILURE;
    }

    // A store that cannot be read does not stop the start: the first screen
    // finds out and offers the restore.
    if (const Status loaded = SharedPreferencesHelper::initialize(); !loaded)
        DebugLog::write(QStringLiteral("SharedPreferencesHelper failed to initialize: ") + loaded.error());

    MainWindow *window = myApp.createMainWindow();
    window->showAtStart();

    return app.exec();
}
