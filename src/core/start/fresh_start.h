#pragma once

#include "core/utilities/result.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A start on a store that holds no shop (whatever flags it bears), while the
// Documents copy or the backup copy holds a shop's data: a new machine with
// the Documents folder brought over, or a store deleted or emptied by
// something outside Tindrel.
// The start offers that copy before the set-up, since the first backup after
// the set-up would otherwise be the new, empty store's.
namespace FreshStart {

// A copy worth offering.
struct Found {
    enum class Source {
        DocumentsCopy, // the Documents copy of the whole data folder
        BackupFile,    // a backup copy of the store file: the data folder's, or the Documents copy's
    };
    Source source = Source::DocumentsCopy;
    // The folder or file, as the offer names it.
    QString path;
};

// The copy to offer on the loaded store: none unless the store holds no shop.
// The Documents copy comes first, as it holds the pictures too; then the data
// folder's backup copy, then the Documents copy's. Reads the copies: not on
// the window's thread.
std::optional<Found> find();

// find() while the start loads the store (StoreLoad), kept for the splash.
void lookAhead();
// What lookAhead() found, once.
std::optional<Found> takeFound();

// Puts `found` in place of the data, keeping what it replaces: the Documents
// copy as the settings' restore does (ManualBackup::restoreStoreFromDocuments),
// a backup copy as the splash's restore does (StartupRestore). The store is
// loaded again and marked (StoreHistory::markRestoredStore); nothing in memory
// changes (a StoreJob's work).
Status restore(const Found &found, const QDateTime &now);
// Then, on the window's thread: the first-run answer and the users in memory
// go, so that the start that follows reads the restored store.
void forgetWhatWasReplaced();

} // namespace FreshStart
