/*
 * Builds a list's title bar, and later aligns its title by whether the bar's action button is
 * shown. placeListTitle finds the title by object name and the button by type, looking only at the
 * bar's direct children.
 */
#include "ui/widgets/list_title_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QWidget *makeListTitleBar(QWidget *parent, const QString &title, QPushButton *action)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(50);
    auto *label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("screenTitle"));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    action->setParent(bar);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(label, 1);
    layout->addWidget(action);
    return bar;
}

void placeListTitle(QWidget *bar)
{
    auto *label = bar->findChild<QLabel *>(QStringLiteral("screenTitle"), Qt::FindDirectChildrenOnly);
    const QList<QPushButton *> actions = bar->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
    if (!label)
        return;
    // Only the first button counts, and a bar with no button at all counts as alone. Leading and
    // trailing follow the direction of writing.
    const bool alone = actions.isEmpty() || actions.first()->isHidden();
    label->setAlignment((alone ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter);
}
