/*
 * Passes the product pictures' 256 x 256 square, quality 90 and nearest-neighbour scaling to
 * PictureFile, and maps stored picture names back to files in the product folder.
 */
#include "documents/images/product_image.h"

#include "core/utilities/app_paths.h"
#include "core/utilities/safe_file_name.h"
#include "documents/images/picture_file.h"

#include <QDir>

namespace ProductImage {

QString folder()
{
    return QDir(AppPaths::dataFolder()).filePath(QLatin1String(folderName)) + QLatin1Char('/');
}

Status ensureFolder()
{
    return PictureFile::ensureFolder(folder());
}

// Nearest-neighbour resizing keeps small product pictures crisp.
Result<QByteArray> convert(const QByteArray &fileBytes)
{
    return PictureFile::convert(fileBytes, QSize(side, side), jpegQuality, false);
}

Result<QString> storePicked(const QString &pickedPath)
{
    return PictureFile::store(pickedPath, folder(), QSize(side, side), jpegQuality, false);
}

QString pathOf(const QString &imageName)
{
    const QString safe = safeFileName(imageName);
    // An empty result gives "" rather than the bare folder path.
    if (safe.isEmpty())
        return QString();
    return folder() + safe;
}

} // namespace ProductImage
