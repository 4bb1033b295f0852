#pragma once

#include "ui/theme/app_icons.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class AppBar;
class QPushButton;

// The dashboards of the Settings and More tabs: a title strip and a grid of
// round buttons, four to a row, each cell keeping its width to height ratio.
namespace Dashboard {

inline constexpr int columns = 4;
// Width to height of a grid cell.
inline constexpr int cellWidthRatio = 15;
inline constexpr int cellHeightRatio = 13;
inline constexpr int buttonSize = 70;

// One grid item. Its button is named `objectName`, the item "<objectName>Item"
// and its label "<objectName>Label".
struct Item {
    QString objectName;
    QString label;
    AppIcon icon;
    std::function<void()> onPress;
};

// The body under the app bar: the title strip ("<name>TitleStrip" holding the
// label "<name>Title") above the scrolling grid ("<name>Grid" in
// "<name>Scroll"), on the light green of "<name>Dashboard".
QWidget *make(const QString &name, const QString &title, const QList<Item> &items);

using PageFactory = std::function<QWidget *()>;

// The pages a dashboard can open, registered by index; a page without a
// factory has no item.
template <int Count>
class PageRegistry {
public:
    void set(int index, PageFactory factory)
    {
        if (index >= 0 && index < Count)
            m_factories[size_t(index)] = std::move(factory);
    }
    PageFactory get(int index) const
    {
        return index >= 0 && index < Count ? m_factories[size_t(index)] : PageFactory();
    }

private:
    std::array<PageFactory, Count> m_factories;
};

// One page of a dashboard: its button's object name, its label and picture.
struct Page {
    const char *objectName;
    QString english;
    QString arabic;
    AppIcon icon;
};

} // namespace Dashboard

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
