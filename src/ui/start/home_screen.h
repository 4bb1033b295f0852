#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class MainWindow;
class QVBoxLayout;
class QVariantAnimation;

// One item of the home screen's tab bar: its icon above its label. The
// selected item takes colours of its own, changing over 200 ms.
class HomeTabItem : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int colourChangeMs = 200;

    HomeTabItem(int index, const QString &label, QWidget *parent = nullptr);

    int index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    // The first selection of a bar shows at once, without the colour change.
    void setSelected(bool selected, bool animated = true);

    // 0 while unselected, 1 while selected, in between while changing.
    qreal selection() const { return m_selection; }
    QColor foreground() const;
    QColor background() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    bool m_selected = false;
    qreal m_selection = 0.0;
    QVariantAnimation *m_animation = nullptr;
};

// The tab bar at the bottom of the home screen. AppData::bottomBarKey points
// at it while a home screen lives, so that other screens can switch tabs:
//   QMetaObject::invokeMethod(appData().bottomBarKey, "selectTab", Q_ARG(int, 2));
class HomeTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 64;

    explicit HomeTabBar(QWidget *parent = nullptr);

    int selectedIndex() const { return m_selected; }
    HomeTabItem *item(int index) const;

public Q_SLOTS:
    // Selects that tab, as a tap on its item does. An index outside 0..4 and
    // the tab already shown change nothing.
    void selectTab(int index);

Q_SIGNALS:
    void tabSelected(int index);

private:
    QList<HomeTabItem *> m_items;
    int m_selected = -1;
};

// The home screen: the selected tab's screen above the tab bar. Starting it
// makes the window's close button ask first, backs the data up, and loads what
// the tabs share into AppData and GlobalPrinters.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    using TabFactory = std::function<QWidget *()>;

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
