#pragma once

#include "ui/widgets/dashboard_screen.h"

// The settings dashboard, the body of the home screen's Settings tab: a grid
// of large round buttons, each opening one settings page over the home screen.
class SettingsScreen : public DashboardScreen {
    Q_OBJECT
public:
    // The dashboard's pages, in grid order.
    enum Page {
        usersPage = 0,
        businessPage = 1,
        printerPage = 2,
        aboutPage = 3
    };
    static constexpr int pageCount = 4;
    static constexpr int columns = Dashboard::columns;

    explicit SettingsScreen(QWidget *parent = nullptr);

    // Each page is made anew at every tap. Only pages with a factory get an
    // item on the dashboard; Users, Business and About come with one.
    static void setPageFactory(int index, PageFactory factory);
    static PageFactory pageFactory(int index);
};
