/*
 * Draws the keyboard-focus frame in one width and colour, either as a style-sheet rule or with a
 * QPainter.
 */
#include "ui/theme/focus_frame.h"

#include "ui/theme/palette.h"

#include <QPainter>
#include <QPen>

QString Theme::focusFrame(const QString &selector)
{
    return selector
           + QStringLiteral(":focus { border: %1px solid %2; }").arg(focusFrameWidth).arg(css(Colour::focusFrame));
}

void Theme::paintFocusFrame(QPainter &painter, const QRectF &area, qreal radius)
{
    painter.save();
    painter.setPen(QPen(Colour::focusFrame, focusFrameWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so insetting by half its width keeps all 2 pixels of the
    // stroke inside area.
    const qreal inset = focusFrameWidth / 2.0;
    painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}
