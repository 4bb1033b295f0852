#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// The frame round the button, chip or tab that has the keyboard focus, the
// same on every screen: a style-sheet rule for the widgets a sheet draws, a
// painter's frame for those that paint themselves.
namespace Theme {

inline constexpr int focusFrameWidth = 2;

// "<selector>:focus { border: ... }": goes last in a sheet, after the
// selector's own rules, so that it wins over their border.
QString focusFrame(const QString &selector);

// The frame just inside `area`, its corners rounded by `radius`.
void paintFocusFrame(QPainter &painter, const QRectF &area, qreal radius);

} // namespace Theme
