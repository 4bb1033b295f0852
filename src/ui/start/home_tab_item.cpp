/*
 * Paints a tab-bar button by hand: a rounded background with an icon above the label. Both colours
 * are interpolated between idle and selected by m_selection, which runs from 0 to 1. setSelected
 * either sets m_selection directly or animates it from its current value, so a reversal midway
 * carries on from where it stood. Each animation step repaints the button.
 */
#include "ui/start/home_tab_item.h"

#include "ui/start/home_tab_bar.h"
#include "ui/theme/focus_frame.h"
#include "ui/theme/palette.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// Each channel, alpha included, is interpolated linearly and rounded; at t = 0.5 from alpha 0 to
// 255 this gives qRound(127.5) = 128.
QColor mix(const QColor &from, const QColor &to, qreal t)
{
    auto channel = [t](int a, int b) { return qRound(a + (b - a) * t); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()),
                  channel(from.alpha(), to.alpha()));
}

const QColor idleForeground = Theme::Colour::primary;
const QColor idleBackground = QColor(0, 0, 0, 0);
const QColor selectedForeground = Theme::Colour::onPrimary;
const QColor selectedBackground = Theme::Colour::primary;

constexpr int tabIconSize = 26;

} // namespace

HomeTabItem::HomeTabItem(int index, const QString &label, AppIcon icon, QWidget *parent)
    : QAbstractButton(parent), m_index(index), m_icon(icon)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab; a click leaves the focus where it was (a tab's scan field).
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(colourChangeMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_selection = value.toReal();
        update();
    });
}

void HomeTabItem::setSelected(bool selected, bool animated)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // A running change is stopped before a new one starts, so it cannot keep writing old values.
    m_animation->stop();
    if (!animated) {
        m_selection = selected ? 1.0 : 0.0;
        update();
        return;
    }
    // Starting from the current m_selection, not from 0 or 1, avoids a jump when selection flips
    // mid-change.
    m_animation->setStartValue(m_selection);
    m_animation->setEndValue(selected ? 1.0 : 0.0);
    m_animation->start();
}

QColor HomeTabItem::foreground() const
{
    return mix(idleForeground, selectedForeground, m_selection);
}

QColor HomeTabItem::background() const
{
    return mix(idleBackground, selectedBackground, m_selection);
}

QSize HomeTabItem::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // The width is the icon or the label, whichever is wider, plus 24 px; the height is barHeight
    // minus the bar's 4 px top and bottom margins. A 40 px label gives 64 × 56.
    return QSize(qMax(tabIconSize, textWidth) + 24, HomeTabBar::barHeight - 8);
}

void HomeTabItem::keyPressEvent(QKeyEvent *event)
{
    // Return presses the tab as Space does, as on every other button.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void HomeTabItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The background is inset 4 px at the sides and 2 px at top and bottom, leaving gaps between
    // neighbouring items.
    const QRectF area = QRectF(rect()).adjusted(4, 2, -4, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background());
    painter.drawRoundedRect(area, 10, 10);
    if (hasFocus())
        Theme::paintFocusFrame(painter, area, 10);

    const QColor colour = foreground();
    const QFontMetrics metrics = fontMetrics();
    // The icon, a 2 px gap and one text line are centred as a block. With a 16 px line the block
    // is 44 px tall, so in a 52 px area it starts 4 px down.
    const int contentHeight = tabIconSize + 2 + metrics.height();
    const qreal top = area.top() + (area.height() - contentHeight) / 2.0;
    paintAppIcon(painter, m_icon, QRectF(area.center().x() - tabIconSize / 2.0, top, tabIconSize, tabIconSize), colour);

    painter.setPen(colour);
    painter.setFont(font());
    painter.drawText(QRectF(area.left(), top + tabIconSize + 2, area.width(), metrics.height()), Qt::AlignCenter,
                     text());
}
