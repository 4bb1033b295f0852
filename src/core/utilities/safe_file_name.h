#pragma once

#include <QString>

// The longest file name, in UTF-8 bytes, that the file systems Tindrel writes
// to accept (NAME_MAX).
inline constexpr qsizetype maxFileNameBytes = 255;

// A file name built from data (a stored picture name, a document title) with
// everything removed that could lead it out of its folder, that a file system
// refuses or that would show its letters in another order than they are
// stored: path separators, "..", control characters, \ / : * ? " < > | and
// the bidirectional controls. What is left is cut at a character boundary to
// fit maxFileNameBytes. It may be "": callers treat that as no name.
QString safeFileName(const QString &name);

// The same for a name made of a part from data and a fixed extension
// (".pdf"): the extension is kept whatever the part holds, dots at the end of
// the part are dropped so that they cannot join the extension's, and the part
// is cut so that the whole name fits maxFileNameBytes. "" when nothing of the
// part is left.
QString safeFileName(const QString &stem, const QString &extension);
