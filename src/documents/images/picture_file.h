#pragma once

#include "core/utilities/result.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// Pictures the user picks from disk (product pictures, the receipt's header
// logo), stored as JPEG files named by a new time-ordered id.
namespace PictureFile {

// A PNG, JPEG, GIF, WebP or BMP picture, recognised by its content, turned
// upright, drawn at `size` on white (JPEG has no transparency: see-through
// parts become paper, not black) and encoded as a JPEG of `quality`.
Result<QByteArray> convert(const QByteArray &fileBytes, QSize size, int quality, bool smooth);

// Creates `folder` when missing.
Status ensureFolder(const QString &folder);

// Reads the picked file, converts it and writes it atomically into `folder`
// (which ends in "/"); gives the new file's name.
Result<QString> store(const QString &pickedPath, const QString &folder, QSize size, int quality, bool smooth);

} // namespace PictureFile
