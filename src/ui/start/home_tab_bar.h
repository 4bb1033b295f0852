#pragma once

#include <QList>
#include <QWidget>

class HomeTabItem;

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
