#pragma once

#include "ui/theme/app_icons.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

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

// One page of a dashboard: its button's object name, its label and picture.
struct Page {
    const char *objectName;
    QString label;
    AppIcon icon;
};

} // namespace Dashboard
