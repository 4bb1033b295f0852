#pragma once

#include "core/utilities/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

// Replaces the file at path with bytes so that a crash at any instant leaves
// either the old file or the new one: a temporary file in the same folder is
// written and synced, renamed over the old one, and the folder is synced.
// On failure the old file is untouched and the temporary file is gone.
Status writeFileAtomically(const QString &path, const QByteArray &bytes);

// The same, for content handed over in pieces (no need to join them first).
Status writeFileAtomically(const QString &path, const QList<QByteArray> &pieces);

// The same, for content made as it is written (a copy of a file too large to
// hold whole): `content` hands its bytes in order to the writer it is given,
// which gives false once a write failed. The file is replaced only when
// `content` succeeds; otherwise the old file stays and its failure is given.
using ContentWriter = std::function<bool(QByteArrayView)>;
Status writeFileAtomically(const QString &path, const std::function<Status(const ContentWriter &)> &content);

// Puts the finished file at `from` in the place of `path`: renamed when both
// are on one file system (`from` must have been synced, as writeFileAtomically
// leaves it), else copied a piece at a time as writeFileAtomically writes.
// Either way `path` holds the old file or the new one at any instant; on
// failure it is untouched and `from` stays where it was.
Status moveFileAtomically(const QString &from, const QString &path);

// True for the name of a temporary file that writeFileAtomically makes next to
// its target: "<name>.tmp-<hex>". Once its writer is gone, such a file is half
// of a write that never ended.
bool isUnfinishedWrite(const QString &fileName);

// Removes those files from folder and every folder below it, following no
// link; gives how many went. Only for folders that no running writer can be
// using.
int removeUnfinishedWrites(const QString &folder);
