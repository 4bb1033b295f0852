#include "images/header_logo.h"

#include "utilities/app_paths.h"
#include "utilities/atomic_file.h"
#include "utilities/debug_log.h"
#include "utilities/time_ordered_id.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace HeaderLogo {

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
    const QImage image = reader.read();
    if (image.isNull())
        return Result<QByteArray>::failure(QStringLiteral("cannot decode the picture: %1").arg(reader.errorString()));

    // JPEG has no transparency: see-through parts print as paper, not as black.
    QImage logo(width, height, QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        QPainter painter(&logo);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), image);
    }

    QByteArray encoded;
    QBuffer output(&encoded);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(logo))
        return Result<QByteArray>::failure(QStringLiteral("cannot encode the picture: %1").arg(writer.errorString()));
    return encoded;
}

Result<QString> storePicked(const QString &pickedPath)
{
    QFile file(pickedPath);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QString>::failure(QStringLiteral("cannot read %1: %2").arg(pickedPath, file.errorString()));
    const QByteArray picked = file.readAll();
    const QString fileName = timeOrderedIdText() + QStringLiteral(".jpg");
    if (const Status made = ensureFolder(); !made)
        return Result<QString>::failure(made.error());
    const Result<QByteArray> converted = convert(picked);
    if (!converted)
        return Result<QString>::failure(converted.error());
    const QString path = folder() + fileName;
    if (const Status written = writeFileAtomically(path, *converted); !written)
        return Result<QString>::failure(written.error());
    return path;
}

} // namespace HeaderLogo
