#pragma once

#include "widgets/dashboard.h"

#include <QWidget>

#include <functional>

class AppBar;
class QPushButton;

// The settings dashboard, the body of the home screen's Settings tab: a grid
// of large round buttons, each opening one settings page over the home screen.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget *()>;

    // The dashboard's pages, in grid order.
    enum Page { usersPage = 0, businessPage = 1, printerPage = 2, aboutPage = 3 };
    static constexpr int pageCount = 4;
    static constexpr int columns = Dashboard::columns;

    explicit SettingsScreen(QWidget *parent = nullptr);

    // Each page is made anew at every tap. Only pages with a factory get an
    // item on the dashboard; Business and About come with one.
    static void setPageFactory(int index, PageFactory factory);
    static PageFactory pageFactory(int index);

    AppBar *appBar() const { return m_appBar; }
    // The item's round button, nullptr when the page has no item.
    QPushButton *itemButton(int index) const;

    // Pushes a new page of that index over the home screen.
    void _routeTo(int index);

private:
    QWidget *_settingsDashboard();

    AppBar *m_appBar = nullptr;
};
