#pragma once

// How many threads and open file descriptors this process has, read from
// /proc: a call that leaves either behind shows as a count that stays up.

#include <QDir>

namespace ProcessCounts {

inline qsizetype threads()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Sockets are links to nothing a path names: counted as system entries.
inline qsizetype descriptors()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
        .size();
}

} // namespace ProcessCounts
