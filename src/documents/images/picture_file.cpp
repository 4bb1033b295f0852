/*
 * Turns picked picture files into fixed-size JPEG bytes and writes them into a folder. store reads
 * the file, runs convert, makes the folder with ensureFolder only once conversion has worked, and
 * then writes the bytes atomically under a new time-ordered name. A failure at any step comes back
 * as the Result's error, and the steps after it do not run.
 */
#include "documents/images/picture_file.h"

#include "core/utilities/atomic_file.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/time_ordered_id.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

Result<QByteArray> PictureFile::convert(const QByteArray &fileBytes, QSize size, int quality, bool smooth)
{
    QByteArray bytes = fileBytes;
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    // The format check below tests the format found in the bytes, so a PNG saved under a .jpg name
    // still counts as a PNG.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format().toLower();
    static const QList<QByteArray> accepted = {"png", "jpeg", "jpg", "gif", "webp", "bmp"};
    if (!accepted.contains(format))
        return Result<QByteArray>::failure(QStringLiteral("not a PNG, JPEG, GIF, WebP or BMP picture"));
    const QImage image = reader.read();
    if (image.isNull())
        return Result<QByteArray>::failure(QStringLiteral("cannot decode the picture: %1").arg(reader.errorString()));

    // The canvas starts opaque white, so see-through pixels come out white once drawn; drawing
    // into the whole rectangle stretches any shape, so an 800 x 400 picture becomes 420 x 120 as
    // well.
    QImage flat(size, QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawImage(QRect(QPoint(0, 0), size), image);
    }

    QByteArray encoded;
    QBuffer output(&encoded);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(flat))
        return Result<QByteArray>::failure(QStringLiteral("cannot encode the picture: %1").arg(writer.errorString()));
    return encoded;
}

Status PictureFile::ensureFolder(const QString &folder)
{
    if (QDir(folder).exists()) {
        DebugLog::write(QStringLiteral("Directory exist"));
        return {};
    }
    if (!QDir().mkpath(folder))
        return Status::failure(QStringLiteral("cannot create the folder %1").arg(folder));
    return {};
}

Result<QString> PictureFile::store(const QString &pickedPath, const QString &folder, QSize size, int quality,
                                   bool smooth)
{
    QFile file(pickedPath);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QString>::failure(QStringLiteral("cannot read %1: %2").arg(pickedPath, file.errorString()));
    const Result<QByteArray> converted = convert(file.readAll(), size, quality, smooth);
    if (!converted)
        return Result<QString>::failure(converted.error());
    // The folder is only made for a picture that converted, and the time-ordered name makes file
    // names sort by the time they were made.
    if (const Status made = ensureFolder(folder); !made)
        return Result<QString>::failure(made.error());
    const QString fileName = timeOrderedIdText() + QStringLiteral(".jpg");
    if (const Status written = writeFileAtomically(folder + fileName, *converted); !written)
        return Result<QString>::failure(written.error());
    return fileName;
}
