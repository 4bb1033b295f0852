#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class HomeTabBar;
class MainWindow;
class QVBoxLayout;

// The home screen: the selected tab's screen above the tab bar. Starting it
// makes the window's close button ask first, backs the data up, and loads what
// the tabs share into AppData and GlobalPrinters.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    // Makes the tab's screen inside `parent`, where it will show: a screen
    // moved there after its making has its style sheets applied again.
    using TabFactory = std::function<QWidget *(QWidget *parent)>;

    static constexpr int tabCount = 5;
    static constexpr int settingsTab = 0;
    static constexpr int productsTab = 1;
    static constexpr int saleTab = 2;
    static constexpr int purchaseTab = 3;
    static constexpr int moreTab = 4;
    // How long the closing toast stays, and the wait after the last backup.
    static constexpr int closeDelayMs = 5000;

    explicit HomeScreen(QWidget *parent = nullptr);
    ~HomeScreen() override;

    // The screen of each tab, made afresh whenever the tab is chosen. A tab
    // without a factory shows an empty body. The Settings tab comes with one.
    static void setTabFactory(int index, TabFactory factory);
    static TabFactory tabFactory(int index);

    int selectedIndex() const { return m_selectedIndex; }
    // The shown tab's screen.
    QWidget *currentTab() const { return m_currentTab; }
    HomeTabBar *tabBar() const { return m_tabBar; }

public Q_SLOTS:
    // The window's close request: asks whether to close, once at a time.
    void onWindowClose();

private:
    void _preventWindowClose();
    void _doBackup();
    void _loadLists();
    void _getCurrency();
    void _getAvailablePrinter();
    void _onItemTapped(int index);
    void _closeTindrel();
    void _showToast();
    void _backupAndClose();
    void _destroyWindow();

    int m_selectedIndex = saleTab;
    QPointer<MainWindow> m_window;
    HomeTabBar *m_tabBar = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QPointer<QWidget> m_currentTab;
    // From the close dialog until the window is gone.
    bool m_closing = false;
};
