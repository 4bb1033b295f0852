/*
 * Builds a two-row grid with one column per header: a bold, note-sized header over a body-sized
 * value label. The first column is aligned to the leading edge and the rest to the trailing edge.
 * The value labels are kept in column order in m_values, which setValues() fills by position and
 * value() and columnCount() read.
 */
#include "ui/widgets/totals_strip.h"

#include "ui/theme/type_scale.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// A default font with its size given in pixels and its weight set.
QFont stripFont(int size, bool bold)
{
    QFont font;
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

} // namespace

TotalsStrip::TotalsStrip(const QStringList &headers, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("totalsTable"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(4);
    for (int c = 0; c < headers.size(); ++c) {
        const Qt::Alignment align = c == 0 ? Qt::AlignLeading | Qt::AlignVCenter : Qt::AlignTrailing | Qt::AlignVCenter;
        auto *label = new QLabel(headers.at(c), this);
        // Names are numbered by column, e.g. totalLabel0 and totalValue0 for the first.
        label->setObjectName(QStringLiteral("totalLabel%1").arg(c));
        label->setFont(stripFont(Theme::TextSize::note, true));
        label->setAlignment(align);
        auto *value = new QLabel(this);
        value->setObjectName(QStringLiteral("totalValue%1").arg(c));
        value->setFont(stripFont(Theme::TextSize::body, false));
        value->setAlignment(align);
        grid->addWidget(label, 0, c);
        grid->addWidget(value, 1, c);
        m_values.append(value);
    }
}

void TotalsStrip::setValues(const QStringList &values)
{
    // Only as many columns as both lists have. With 4 columns and 2 values, columns 2 and 3 keep
    // their old text, and extra values are ignored.
    for (int c = 0; c < m_values.size() && c < values.size(); ++c)
        m_values.at(c)->setText(values.at(c));
}
