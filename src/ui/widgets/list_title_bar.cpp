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
    action->setParent(bar);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(action);
    return bar;
}
