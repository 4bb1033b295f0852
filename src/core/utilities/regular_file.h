#pragma once

#include "core/utilities/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// Reads a file that must be a plain file on disk. Opening a pipe waits for a
// writer and reading a device may never end, so anything else is refused
// before it is opened and again once it is open (the entry may have changed
// in between), and opening never waits for another process.
namespace RegularFile {

enum class Links {
    Follow, // a link to a regular file is read as that file
    Refuse, // a link fails: what it leads to lies outside the folder being read
};

// The whole content of the regular file at path; no value when nothing at
// all is there. A pipe, device, socket or folder at path fails, and so do a
// link that leads nowhere (with Links::Follow) and a file that cannot be read.
Result<std::optional<QByteArray>> read(const QString &path, Links links);

// The same file handed to `piece` a part at a time, so that a copy of a large
// file never holds it whole; false when nothing at all is there. Reading
// stops, successfully, when `piece` gives false.
Result<bool> readInPieces(const QString &path, Links links, const std::function<bool(QByteArrayView)> &piece);

} // namespace RegularFile
