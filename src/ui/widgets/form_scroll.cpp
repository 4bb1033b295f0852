/*
 * Puts form content in a frameless scroll area that resizes the content, and stacks a page's bars
 * above it with no margins or spacing.
 */
#include "ui/widgets/form_scroll.h"

#include <QScrollArea>
#include <QVBoxLayout>

QScrollArea *formScroll(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

QScrollArea *layOutFormPage(QWidget *page, std::initializer_list<QWidget *> bars, QWidget *content)
{
    QScrollArea *scroll = formScroll(content, page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *bar : bars)
        layout->addWidget(bar);
    // Stretch 1 gives the scroll area all the height the bars leave, while each bar keeps its own
    // height.
    layout->addWidget(scroll, 1);
    return scroll;
}
