/*
 * Paints a push button's label itself. The style draws only the frame and background, and then the
 * icon and text are drawn as one centred group. iconRect and textRect place that group inside the
 * style's contents rectangle. Both rectangles are worked out left to right and then mirrored for a
 * right-to-left layout.
 */
#include "ui/widgets/icon_text_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

IconTextButton::IconTextButton(const QIcon &icon, const QString &text, QWidget *parent)
    : QPushButton(icon, text, parent)
{
}

QRect IconTextButton::contentsRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

QRect IconTextButton::iconRect() const
{
    const QRect contents = contentsRect();
    const QSize icon = this->icon().isNull() ? QSize() : iconSize();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // used is the width of the whole group, and the gap counts only when there is an icon. For
    // example, an icon 24 wide and text 60 wide give 24 + 8 + 60 = 92.
    const int used = icon.width() + (icon.isEmpty() ? 0 : gap) + textWidth;
    const int left = contents.left() + (contents.width() - used) / 2;
    const QRect logical(left, contents.top() + (contents.height() - icon.height()) / 2, icon.width(), icon.height());
    return QStyle::visualRect(layoutDirection(), contents, logical);
}

QRect IconTextButton::textRect() const
{
    const QRect contents = contentsRect();
    const QSize icon = this->icon().isNull() ? QSize() : iconSize();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int used = icon.width() + (icon.isEmpty() ? 0 : gap) + textWidth;
    // The text starts at the group's left edge plus the group's width minus the text width, which
    // is just after the icon and gap.
    const int left = contents.left() + (contents.width() - used) / 2 + used - textWidth;
    const QRect logical(left, contents.top(), textWidth, contents.height());
    return QStyle::visualRect(layoutDirection(), contents, logical);
}

void IconTextButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The frame and background as the style draws them; the label is ours.
    option.text.clear();
    // With no text or icon, the style has no label to put at its own place.
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    if (!icon().isNull())
        icon().paint(&painter, iconRect(), Qt::AlignCenter, mode);
    painter.drawItemText(textRect(), Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                         QPalette::ButtonText);
}
