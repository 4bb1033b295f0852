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
        // A click takes no focus; Tab reaches the chosen chip only (below).
        chip->setFocusPolicy(i == 0 ? Qt::TabFocus : Qt::NoFocus);
        m_group->addButton(chip, i);
        m_chips.append(chip);
        layout->addWidget(chip);
        // The row is one stop of Tab, at the chosen chip, as Qt keeps a group
        // that chooses one button once the focus has been in it; the arrows
        // go along the row and choose.
        connect(chip, &QPushButton::toggled, this, [this, chip](bool checked) {
            if (!checked)
                return;
            for (QPushButton *other : std::as_const(m_chips))
                other->setFocusPolicy(other == chip ? Qt::TabFocus : Qt::NoFocus);
        });
    }
    connect(m_group, &QButtonGroup::idClicked, this, &PeriodChips::tapped);
}

void PeriodChips::setSelected(int index)
{
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(i == index);
}
