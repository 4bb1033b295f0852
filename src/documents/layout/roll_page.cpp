#include "layout/roll_page.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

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
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

double rollContentWidth(const RollMargins &margins)
{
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
    const double pageHeight = std::ceil(contentHeight + (margins.top + margins.bottom) * pointsPerMm);

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("Tindrel"));
        writer.setTitle(title);
        writer.setPageSize(QPageSize(QSizeF(std::ceil(rollWidth), pageHeight), QPageSize::Point, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return Result<QByteArray>::failure(QStringLiteral("The page could not be written."));
        painter.setRenderHint(QPainter::Antialiasing, true);
        body->paint(painter, QRectF(margins.left * pointsPerMm, margins.top * pointsPerMm, contentWidth, contentHeight));
        painter.end();
    }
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
    if (dpi <= 0)
        return Result<QImage>::failure(QStringLiteral("The resolution must be above 0."));
    if (!body)
        return Result<QImage>::failure(QStringLiteral("The page has no content."));
    ensureFonts();
    const double contentWidth = rollContentWidth(margins);
    const double contentHeight = body->height(contentWidth);
    const double pageHeight = contentHeight + (margins.top + margins.bottom) * pointsPerMm;
    const double scale = dpi / 72.0;
    QImage picture(int(std::ceil(rollWidth * scale)), int(std::ceil(pageHeight * scale)), QImage::Format_RGB32);
    // Logical 72 dpi so the fonts measure in points as on the page; the painter scales up.
    const int dotsPerMeter = qRound(72.0 / 0.0254);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(scale, scale);
    body->paint(painter, QRectF(margins.left * pointsPerMm, margins.top * pointsPerMm, contentWidth, contentHeight));
    painter.end();
    return picture;
}

} // namespace Layout
