#include "images/product_image.h"

#include "utilities/app_paths.h"
#include "utilities/atomic_file.h"
#include "utilities/debug_log.h"
#include "utilities/safe_file_name.h"
#include "utilities/time_ordered_id.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace ProductImage {

QString folder()
{
    return QDir(AppPaths::dataFolder()).filePath(QLatin1String(folderName)) + QLatin1Char('/');
}

Status ensureFolder()
{
    const QString path = folder();
    if (QDir(path).exists()) {
        DebugLog::write(QStringLiteral("Directory exist"));
        return {};
    }
    if (!QDir().mkpath(path))
        return Status::failure(QStringLiteral("cannot create the folder %1").arg(path));
    return {};
}

Result<QByteArray> convert(const QByteArray &fileBytes)
{
    QByteArray bytes = fileBytes;
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format().toLower();
    static const QList<QByteArray> accepted = {"png", "jpeg", "jpg", "gif", "webp", "bmp"};
    if (!accepted.contains(format))
        return Result<QByteArray>::failure(QStringLiteral("not a PNG, JPEG, GIF, WebP or BMP picture"));
    QImage image = reader.read();
    if (image.isNull())
        return Result<QByteArray>::failure(QStringLiteral("cannot decode the picture: %1").arg(reader.errorString()));

    // JPEG has no transparency: see-through parts become white rather than black.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < source.height(); ++y) {
            const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            auto *to = reinterpret_cast<QRgb *>(flat.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                const QRgb p = from[x];
                const int a = qAlpha(p);
                // Premultiplied colour over white.
                to[x] = qRgb(qRed(p) + 255 - a, qGreen(p) + 255 - a, qBlue(p) + 255 - a);
            }
        }
    }
    const QImage resized = flat.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);

    QByteArray encoded;
    QBuffer output(&encoded);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(resized))
        return Result<QByteArray>::failure(QStringLiteral("cannot encode the picture: %1").arg(writer.errorString()));
    return encoded;
}

Result<QString> storePicked(const QString &pickedPath)
{
    QFile file(pickedPath);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QString>::failure(QStringLiteral("cannot read %1: %2").arg(pickedPath, file.errorString()));
    const Result<QByteArray> converted = convert(file.readAll());
    if (!converted)
        return Result<QString>::failure(converted.error());

    if (const Status made = ensureFolder(); !made)
        return Result<QString>::failure(made.error());
    const QString imageName = timeOrderedIdText() + QStringLiteral(".jpg");
    if (const Status written = writeFileAtomically(folder() + imageName, *converted); !written)
        return Result<QString>::failure(written.error());
    return imageName;
}

QString pathOf(const QString &imageName)
{
    const QString safe = safeFileName(imageName);
    if (safe.isEmpty())
        return QString();
    return folder() + safe;
}

} // namespace ProductImage
