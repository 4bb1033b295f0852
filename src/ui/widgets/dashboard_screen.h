#pragma once

#include "ui/widgets/dashboard.h"
#include "ui/widgets/page_registry.h"

#include <QList>
#include <QWidget>

#include <functional>

class AppBar;
class QPushButton;

// A home-screen tab made of a dashboard: the app bar over the grid of the
// pages that have a factory. A tap pushes a new page over the home screen.
class DashboardScreen : public QWidget {
public:
    using PageFactory = Dashboard::PageFactory;

    AppBar *appBar() const { return m_appBar; }
    // The item's round button, nullptr when the page has no item.
    QPushButton *itemButton(int index) const;
    // The indexes of the pages that have an item, in grid order.
    QList<int> shownPages() const { return m_shown; }

    // Pushes a new page of that index over the home screen.
    void _routeTo(int index);

    // Makes the page where it will show and shows it; the kit does not know
    // the screen stack, the tab does.
    virtual void openPage(const PageFactory &make) = 0;

protected:
    // `name` prefixes the object names ("<name>Screen", "<name>Grid", ...).
    DashboardScreen(const QString &name, const QString &title, const QList<Dashboard::Page> &pages,
                    std::function<PageFactory(int)> factoryOf, QWidget *parent);

private:
    QList<Dashboard::Page> m_pages;
    std::function<PageFactory(int)> m_factoryOf;
    AppBar *m_appBar = nullptr;
    QList<int> m_shown;
};
