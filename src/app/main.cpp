#include "app/routes.h"
#include "core/start/running_copy_lock.h"
#include "core/start/store_load.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/process_memory.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_app.h"
#include "ui/start/second_copy_notice.h"

#include <QApplication>

#include <cstdlib>
#include <string>

int main(int argc, char *argv[])
{
    // Before any thread starts: the allocator's heaps are settled for a day
    // of sales (see ProcessMemory).
    ProcessMemory::settle();

    // No debug line of ours or of the toolkit is ever written, but a start
    // that cannot open a display says so, and how to run without one.
    const std::string program = argc > 0 && argv[0] ? argv[0] : "tindrel";
    const std::string startHint = "Tindrel could not open a display. On a machine without one, run it inside a "
                                  "virtual display: xvfb-run "
                                  + program + " (from the source tree: xvfb-run make run)";
    DebugLog::silenceToolkit(startHint.c_str());

    QApplication app(argc, argv);
    DebugLog::toolkitStarted();

    MyApp myApp;
    myApp.setUp(app);
    registerRoutes();

    // A second copy would write its own store over the first one's sales: it
    // leaves before it reads anything. The lock is held until main returns.
    RunningCopyLock lock;
    if (lock.take() == RunningCopyLock::Outcome::HeldByAnotherCopy) {
        SecondCopyNotice::tell();
        return EXIT_FAILURE;
    }

    // The store loads beside the splash, which waits for the result; a store
    // that cannot be read does not stop the start: the splash offers the restore.
    StoreLoad::start();

    MainWindow *window = myApp.createMainWindow();
    window->showAtStart();

    // The print jobs of a sale still under way are sent before the program ends.
    const int code = MyApp::run(app);
    // Closing the window on the splash ends the application at once, even
    // while the store still loads; the lock otherwise goes with main.
    StoreLoad::endIfStillLoading(lock, code);
    MyApp::endIfPrintingStuck(lock, code);
    return code;
}
