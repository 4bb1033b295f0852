/*
 * Passes the logo's fixed 420 x 120 size, quality 100 and smooth scaling to the shared PictureFile
 * routines, each over the same folder; storePicked turns the bare file name PictureFile gives back
 * into a full path.
 */
#include "documents/images/header_logo.h"

#include "core/utilities/app_paths.h"
#include "documents/images/picture_file.h"

#include <QDir>

namespace HeaderLogo {

QString folder()
{
    return QDir(AppPaths::dataFolder()).filePath(QLatin1String(folderName)) + QLatin1Char('/');
}

Status ensureFolder()
{
    return PictureFile::ensureFolder(folder());
}

Result<QByteArray> convert(const QByteArray &fileBytes)
{
    return PictureFile::convert(fileBytes, QSize(width, height), jpegQuality, true);
}

// Gives the full path of the stored logo, as "header_logo_path" keeps it.
Result<QString> storePicked(const QString &pickedPath)
{
    const Result<QString> name = PictureFile::store(pickedPath, folder(), QSize(width, height), jpegQuality, true);
    // A failed read, decode or write is passed on as it is, and no path is built.
    if (!name)
        return name;
    return QString(folder() + *name);
}

} // namespace HeaderLogo
