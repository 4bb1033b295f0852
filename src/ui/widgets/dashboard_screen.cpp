/*
 * Builds a dashboard tab from its page list. Only pages whose factory is non-empty get a grid
 * item, and m_shown keeps their indexes in grid order. A tap calls the factory again and hands
 * what it returns to the subclass's openPage.
 */
#include "ui/widgets/dashboard_screen.h"

#include "ui/widgets/app_bar.h"

#include <QPushButton>
#include <QVBoxLayout>

DashboardScreen::DashboardScreen(const QString &name, const QString &title, const QList<Dashboard::Page> &pages,
                                 std::function<PageFactory(int)> factoryOf, QWidget *parent)
    : QWidget(parent), m_pages(pages), m_factoryOf(std::move(factoryOf))
{
    setObjectName(name + QStringLiteral("Screen"));
    m_appBar = new AppBar(false, this);

    QList<Dashboard::Item> items;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (!m_factoryOf(i))
            continue;
        const Dashboard::Page &page = m_pages.at(i);
        // The lambda captures `this` and the page index. At tap time it routes by index, not by
        // the factory seen here.
        items.append({QString::fromLatin1(page.objectName), page.label, page.icon, [this, i] { _routeTo(i); }});
        m_shown.append(i);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(Dashboard::make(name, title, items), 1);
}

QPushButton *DashboardScreen::itemButton(int index) const
{
    if (index < 0 || index >= m_pages.size())
        return nullptr;
    // Searches all descendants for a button carrying the page's object name, the name
    // Dashboard::make gives to the item's button.
    return findChild<QPushButton *>(QString::fromLatin1(m_pages.at(index).objectName));
}

void DashboardScreen::_routeTo(int index)
{
    // The factory is asked again on each tap, so one that is now empty opens nothing.
    if (const PageFactory factory = m_factoryOf(index))
        openPage(factory);
}
