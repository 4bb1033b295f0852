#pragma once

#include "core/utilities/result.h"

#include <QDateTime>
#include <QString>

// Copies of data that a restore or a backup replaced are kept beside what
// replaced them, under a dated name (freePath): the user's data, never removed
// by the program.
namespace ReplacedCopy {

// `now` as a dated name carries it: yyyyMMdd-HHmmss.
QString dateStamp(const QDateTime &now);

// <base><extension>, or the first of <base>-2<extension>, <base>-3<extension>,
// ... that is free. Any entry takes a name, a link that leads nowhere
// included, as it does for the rename in name().
QString firstFreeName(const QString &base, const QString &extension = {});

// Where a copy of `namedAfter` is kept: the first free name of
// <namedAfter>.replaced-<dateStamp>.
QString freePath(const QString &namedAfter, const QDateTime &now);

// Gives the file or folder `from` the dated name of a copy of `namedAfter`,
// in one rename that never replaces anything (the next free name when one is
// taken meanwhile), and syncs the folder that holds it. A kill at any moment
// leaves `from` whole under one of its two names. Gives the new name.
Result<QString> name(const QString &from, const QString &namedAfter, const QDateTime &now);

// `path` moved aside under its own dated name.
Result<QString> moveAside(const QString &path, const QDateTime &now);

} // namespace ReplacedCopy
