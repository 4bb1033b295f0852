#include "ui/widgets/period_chips.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

PeriodChips::PeriodChips(const QStringList &labels, QWidget *parent) : QWidget(parent), m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("periodChips"));
    m_group->setExclusive(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int i = 0; i < labels.size(); ++i) {
        auto *chip = new QPushButton(labels.at(i), this);
        chip->setObjectName(QStringLiteral("periodChip%1").arg(i));
        chip->setProperty("chip", true);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFocusPolicy(Qt::NoFocus);
        m_group->addButton(chip, i);
        m_chips.append(chip);
        layout->addWidget(chip);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &PeriodChips::tapped);
}

void PeriodChips::setSelected(int index)
{
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(i == index);
}
