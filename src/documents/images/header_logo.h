#pragma once

#include "core/utilities/result.h"

#include <QByteArray>
#include <QString>

// The picture printed at the head of receipts: whatever the user picks (PNG,
// JPEG, GIF, WebP or BMP, recognised by content) is stored as a 420 x 120
// JPEG of quality 100 in <data folder>/header_logo under a new time-ordered
// name. Every choice makes a new file and none is ever deleted, so a logo
// that is still stored keeps printing until Update stores the new path.
namespace HeaderLogo {

inline constexpr int width = 420;
inline constexpr int height = 120;
inline constexpr int jpegQuality = 100;
inline constexpr const char *folderName = "header_logo";

// <data folder>/header_logo/, with the trailing separator.
QString folder();

// Creates the logo folder when it is missing.
Status ensureFolder();

// The stored logo's bytes for a picked file's bytes: decoded by content,
// turned upright by its stored orientation, see-through parts on white,
// stretched to exactly 420 x 120 (proportions are not kept), JPEG 100.
Result<QByteArray> convert(const QByteArray &fileBytes);

// Converts the file at `pickedPath` and writes it under a new name; gives the
// full path of the new file. A file that cannot be read or decoded writes
// nothing (the folder may have been made).
Result<QString> storePicked(const QString &pickedPath);

} // namespace HeaderLogo
