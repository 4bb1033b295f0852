#pragma once

#include "core/utilities/result.h"

#include <QByteArray>
#include <QString>

// Product pictures: whatever the user picks (PNG, JPEG, GIF, WebP or BMP,
// recognised by content, not by extension) is stored as a 256 x 256 JPEG of
// quality 90 in <data folder>/product_images under a new time-ordered name.
// Stored pictures are never deleted.
namespace ProductImage {

inline constexpr int side = 256;
inline constexpr int jpegQuality = 90;
inline constexpr const char *folderName = "product_images";

// <data folder>/product_images/, with the trailing separator.
QString folder();

// Creates the picture folder when it is missing.
Status ensureFolder();

// The stored picture's bytes for a picked file's bytes: decoded by content,
// turned upright by its stored orientation, resized to 256 x 256 by
// nearest-neighbour sampling without keeping proportions, encoded as JPEG 90.
Result<QByteArray> convert(const QByteArray &fileBytes);

// Converts the file at `pickedPath` and writes it under a new name
// (16 lower-case hexadecimal digits and ".jpg"), which it gives back. A file
// that cannot be read or decoded writes nothing.
Result<QString> storePicked(const QString &pickedPath);

// The file of a stored picture name; "" when the name is "" or nothing of it
// is left once the characters that could leave the folder are removed.
QString pathOf(const QString &imageName);

} // namespace ProductImage
