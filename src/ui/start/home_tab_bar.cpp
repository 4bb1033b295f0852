/*
 * Builds the home screen's bottom bar from a fixed table, one HomeTabItem per tab in index order.
 * It also tracks the selected tab. A click on an item calls selectTab with that item's index.
 * selectTab updates every item's look and emits tabSelected.
 */
#include "ui/start/home_tab_bar.h"

#include "ui/start/home_screen.h"
#include "ui/start/home_tab_item.h"
#include "ui/theme/start_styles.h"

#include <QHBoxLayout>

#include <array>

namespace {

struct TabDescription {
    const char *objectName;
    const char *label;
    AppIcon icon;
};

const std::array<TabDescription, HomeScreen::tabCount> &tabDescriptions()
{
    // The order must match HomeScreen's tab constants, because position i becomes the item's
    // index. QT_TRANSLATE_NOOP only marks each label; tr translates it when the item is made.
    static const std::array<TabDescription, HomeScreen::tabCount> tabs = {{
        {"settingsTab", QT_TRANSLATE_NOOP("HomeTabBar", "Settings"), AppIcon::Gear},
        {"productsTab", QT_TRANSLATE_NOOP("HomeTabBar", "Products"), AppIcon::Apps},
        {"saleTab", QT_TRANSLATE_NOOP("HomeTabBar", "Sale"), AppIcon::Basket},
        {"purchaseTab", QT_TRANSLATE_NOOP("HomeTabBar", "Purchase"), AppIcon::Cart},
        {"moreTab", QT_TRANSLATE_NOOP("HomeTabBar", "More"), AppIcon::MoreDots},
    }};
    return tabs;
}

} // namespace

HomeTabBar::HomeTabBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeTabBar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(barHeight);
    setStyleSheet(Theme::Start::homeTabBar());

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(4);
    for (int i = 0; i < HomeScreen::tabCount; ++i) {
        const TabDescription &tab = tabDescriptions()[i];
        auto *item = new HomeTabItem(i, tr(tab.label), tab.icon, this);
        item->setObjectName(QString::fromLatin1(tab.objectName));
        connect(item, &QAbstractButton::clicked, this, [this, i] { selectTab(i); });
        layout->addWidget(item);
        m_items.append(item);
    }
}

HomeTabItem *HomeTabBar::item(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void HomeTabBar::selectTab(int index)
{
    // Reselecting the current tab emits nothing.
    if (index < 0 || index >= m_items.size() || index == m_selected)
        return;
    // The first selection moves away from -1 and so jumps straight to its colours.
    const bool animated = m_selected >= 0;
    m_selected = index;
    for (HomeTabItem *item : std::as_const(m_items))
        item->setSelected(item->index() == index, animated);
    Q_EMIT tabSelected(index);
}
