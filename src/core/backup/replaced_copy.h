#pragma once

#include "core/utilities/result.h"

#include <QDateTime>
#include <QString>

// Copies of data that a restore or a backup replaced are kept beside what
// replaced them, under a dated name (freePath): the user's data, never removed
// by the program.
namespace ReplacedCopy {

// Where a copy of `namedAfter` is kept: <namedAfter>.replaced-<yyyyMMdd-HHmmss>,
// with "-2", "-3", ... added while a name is taken. Any entry takes a name, a
// link that leads nowhere included, as it does for the rename in name().
QString freePath(const QString &namedAfter, const QDateTime &now);

// Gives the file or folder `from` the dated name of a copy of `namedAfter`,
// in one rename that never replaces anything (the next free name when one is
// taken meanwhile), and syncs the folder that holds it. A kill at any moment
// leaves `from` whole under one of its two names. Gives the new name.
Result<QString> name(const QString &from, const QString &namedAfter, const QDateTime &now);

// `path` moved aside under its own dated name.
Result<QString> moveAside(const QString &path, const QDateTime &now);

} // namespace ReplacedCopy
