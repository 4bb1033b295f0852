/*
 * Builds the top bar of a screen. It holds a back arrow at the start, the global icon above the
 * translated product name, a stretch, then a row of actions that addAction fills in the order of
 * its calls. A click on the arrow is passed on as backPressed. The arrow's visibility can be
 * changed after construction.
 */
#include "ui/widgets/app_bar.h"

#include "ui/theme/global_icons.h"
#include "ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

AppBar::AppBar(bool withBackArrow, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appBar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(barHeight);
    setStyleSheet(Theme::Kit::appBar());

    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("backArrow"));
    // The arrow points towards the start edge in either direction of writing.
    m_back->setText(layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
    m_back->setVisible(withBackArrow);
    m_back->setToolTip(tr("Back"));
    connect(m_back, &QToolButton::clicked, this, &AppBar::backPressed);

    // The brand block stacks the icon over this title, both centred, with 4 pixels above and
    // below.
    auto *title = new QLabel(tr("Tindrel"), this);
    title->setObjectName(QStringLiteral("appBarTitle"));
    title->setAlignment(Qt::AlignCenter);

    auto *brand = new QVBoxLayout;
    brand->setContentsMargins(0, 4, 0, 4);
    brand->setSpacing(0);
    brand->addWidget(globalIcon(this), 0, Qt::AlignHCenter);
    brand->addWidget(title, 0, Qt::AlignHCenter);

    m_actions = new QHBoxLayout;
    m_actions->setSpacing(4);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(m_back);
    layout->addLayout(brand);
    // The stretch pushes the action row to the end edge, however wide the bar is.
    layout->addStretch(1);
    layout->addLayout(m_actions);
}

void AppBar::addAction(QWidget *action)
{
    m_actions->addWidget(action);
}

void AppBar::setBackArrowVisible(bool visible)
{
    m_back->setVisible(visible);
}
