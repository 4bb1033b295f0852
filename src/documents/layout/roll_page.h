#pragma once

#include "core/utilities/result.h"
#include "documents/layout/layout_kit.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// One page of the 80 mm roll: 226.77 points wide and as high as its content
// plus the margins. The receipt and the kitchen tickets are printed on it.
namespace Layout {

inline constexpr double rollWidth = 80.0 * pointsPerMm;

// Page margins in millimetres.
struct RollMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// Text is shaped with the GUI application's fonts, so documents need one.
bool canLayOutText();

// The width between the margins, in points; at least 1.
double rollContentWidth(const RollMargins &margins);

// The PDF bytes of one roll page holding `body` laid out at the content width.
Result<QByteArray> rollPagePdf(const BlockPtr &body, const RollMargins &margins, const QString &title);

// The same page painted into an image at `dpi`, white behind (previews, screenshots).
Result<QImage> rollPageImage(const BlockPtr &body, const RollMargins &margins, int dpi);

} // namespace Layout
