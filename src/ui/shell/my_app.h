#pragma once

#include <memory>

class MainWindow;
class QApplication;
class RunningCopyLock;

// The root of the user interface: sets up the application object (names,
// fonts, palette, language, routes) and owns the one window.
class MyApp {
public:
    MyApp();
    ~MyApp();

    MyApp(const MyApp &) = delete;
    MyApp &operator=(const MyApp &) = delete;

    // Configures `app`; call once, after the QApplication exists and before
    // any window is made.
    void setUp(QApplication &app);

    // Makes the window (once) and opens the first screen in it when the
    // splash route is known. The window is not shown yet.
    MainWindow *createMainWindow();
    MainWindow *mainWindow() const { return m_window.get(); }

    // Runs `app` until it quits (the window closed), then sends what the print
    // jobs still under way have left (a sale's last receipt copies, its
    // kitchen ticket), and gives the print service's calls still on their way
    // one limit to end and cancel the jobs given up on, before returning the
    // exit code.
    static int run(QApplication &app);
    // After run: when a print call's thread had not ended by the close's
    // limit (stuck in the service), ends the process at once with `code`, the
    // lock given back first. Nothing waits for that thread, and nothing that
    // it may still use is taken down under it.
    static void endIfPrintingStuck(RunningCopyLock &lock, int code);

    // The application font: Noto Sans, Noto Sans Arabic UI for Arabic letters.
    static void applyFont(QApplication &app);
    // The palette of the theme: primary, accent as the hint colour, and the
    // screens' background.
    static void applyTheme(QApplication &app);
    // Chooses English or Arabic from the system's preferred languages.
    static void applyLanguage();

private:
    std::unique_ptr<MainWindow> m_window;
};
