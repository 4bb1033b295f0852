#pragma once

#include "core/utilities/result.h"

#include <QDateTime>
#include <QString>

// The restore that the splash screen offers: the automatic backup copy of the
// store file is put back in place of the store file.
namespace StartupRestore {

// The failure when there is no backup copy to restore.
inline constexpr const char *sourceMissing = "Source file does not exist.";

// Copies `source` over `destination` and loads the store again from it.
// `source` must exist (else "Source file does not exist.") and hold a store file
// (one the store can read). The file in place is first kept at
// replacedCopyPath() (anything else in its place, such as a folder, is moved
// there), then replaced atomically; when the store then cannot be loaded, the
// old file is put back. On success the store holds the restored values.
Status _copyJsonFile(const QString &source, const QString &destination, const QDateTime &now);

// _copyJsonFile from BackupManager::backupFilePath() to the store file.
Status restoreFromAutomaticBackup(const QDateTime &now);

} // namespace StartupRestore
