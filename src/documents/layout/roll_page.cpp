/*
 * Lays out one body block at the roll's fixed width and turns it into either a one-page PDF or an
 * image. Both paths check for a GUI application and a body, load the fonts, and measure the
 * block's height at the content width. They paint the block into a box set in by the margins,
 * converted from millimetres, on a page as tall as that height plus the top and bottom margins.
 * The PDF path then patches the written media box width in the finished bytes.
 */
#include "documents/layout/roll_page.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Layout {

namespace {

// Qt's page sizes hold whole points, so the writer gets 227 and the media box
// is set to the exact width afterwards.
const QByteArray writtenMediaBox = "/MediaBox [0 0 227.000000 ";
const QByteArray exactMediaBox = "/MediaBox [0 0 226.770000 ";

} // namespace

bool canLayOutText()
{
    // Only a QGuiApplication instance counts: a plain QCoreApplication, or no application at all,
    // gives false.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

double rollContentWidth(const RollMargins &margins)
{
    // The floor keeps a width when the margins take the whole roll: left and right margins of 40
    // mm each would otherwise leave 0, and give 1.
    return std::max(1.0, rollWidth - (margins.left + margins.right) * pointsPerMm);
}

Result<QByteArray> rollPagePdf(const BlockPtr &body, const RollMargins &margins, const QString &title)
{
    if (!canLayOutText())
        return Result<QByteArray>::failure(QStringLiteral("Documents need a GUI application."));
    if (!body)
        return Result<QByteArray>::failure(QStringLiteral("The page has no content."));
    ensureFonts();
    const double contentWidth = rollContentWidth(margins);
    const double contentHeight = body->height(contentWidth);
    // Rounded up to whole points for the writer, while the box keeps the exact content height:
    // content of 300.4 points with no margins gives a 301-point page.
    const double pageHeight = std::ceil(contentHeight + (margins.top + margins.bottom) * pointsPerMm);

    const QRectF box(margins.left * pointsPerMm, margins.top * pointsPerMm, contentWidth, contentHeight);
    // The width is rounded up as well, for the same reason, and the painter callback ignores the
    // page index, since there is a single page.
    Result<QByteArray> written = writePdf(QSizeF(std::ceil(rollWidth), pageHeight), title, 1,
                                          [&](QPainter &painter, int) { body->paint(painter, box); });
    if (!written)
        return written;
    QByteArray bytes = std::move(written).value();
    // Same length, so the cross-reference offsets stay right. Should a later
    // writer word it differently, a page a quarter point wider still prints.
    const qsizetype at = bytes.indexOf(writtenMediaBox);
    if (at >= 0)
        bytes.replace(at, exactMediaBox.size(), exactMediaBox);
    return bytes;
}

Result<QImage> rollPageImage(const BlockPtr &body, const RollMargins &margins, int dpi)
{
    if (!canLayOutText())
        return Result<QImage>::failure(QStringLiteral("Documents need a GUI application."));
    if (!body)
        return Result<QImage>::failure(QStringLiteral("The page has no content."));
    ensureFonts();
    const double contentWidth = rollContentWidth(margins);
    const double contentHeight = body->height(contentWidth);
    // Not rounded: the image is painted at the exact height.
    const double pageHeight = contentHeight + (margins.top + margins.bottom) * pointsPerMm;
    const QRectF box(margins.left * pointsPerMm, margins.top * pointsPerMm, contentWidth, contentHeight);
    return paintImage(QSizeF(rollWidth, pageHeight), dpi, [&](QPainter &painter) { body->paint(painter, box); });
}

} // namespace Layout
