#pragma once

#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Tells a data folder's own backup copies from copies of another store
// history: another shop's data brought to this machine, or this folder's own
// data from before its store was lost. The first run marks the store
// (StoreKeys::storeHistory) and every backup copies the store with its mark,
// so a copy is this folder's own when it bears the same mark. File sizes say
// nothing about it: a new store is small, and so is a young shop's.
class StoreHistory {
public:
    // A store file, or a copy of one, as far as a backup cares.
    struct Copy {
        enum class Kind {
            Missing,    // no file by that name
            Empty,      // 0 bytes: nothing to keep
            Unreadable, // not a store (damaged, or not a file)
            Store,
        };
        Kind kind = Kind::Missing;
        // The mark it bears; empty when it bears none.
        QString mark;
        // It holds products, sales, purchases, users or a business profile
        // (only when read with Detail::WithData).
        bool holdsData = false;

        bool isStore() const { return kind == Kind::Store; }
    };

    enum class Detail {
        MarkOnly,
        WithData,
    };

    // A new mark, unlike any other store's.
    static QString newMark();
    // A new mark as one change of the store: first in the file, whatever the
    // file holds, so that every reading of the mark stops at once.
    static SharedPreferencesHelper::Change newMarkChange();

    // Reads the store file at `path` a piece at a time, never waiting on a
    // pipe or a device (those are Unreadable). With Detail::MarkOnly the
    // reading ends at the mark: a file whose mark was read is a Store of that
    // history, whatever follows.
    static Copy read(const QString &path, Detail detail = Detail::MarkOnly);

    // Whether a backup of a store that bears `ownMark` may write over `copy`:
    // a missing or empty copy, or a store of the same history. A store without
    // a mark was set up before marks were written: it replaces its copies (no
    // mark, or unreadable) as it always did, but not a copy that bears one.
    static bool isOwn(const QString &ownMark, const Copy &copy);

    // Why a backup of `store` (read WithData) keeps `copy` whole aside rather
    // than write over it. The data decides before the marks: a store that
    // holds no shop never replaces a copy that holds one, whatever the marks
    // say, since a mark is easily carried into an emptied store. A copy
    // without a mark is an earlier backup whatever the store holds: nothing
    // tells it from this store's own copies of before the marks.
    enum class Keep {
        No,
        OtherData,     // another history's, or a shop this store no longer holds
        EarlierBackup, // a copy without a mark
    };
    static Keep mustKeep(const Copy &store, const Copy &copy);
    // How a copy is read for mustKeep: its data only counts beside a store
    // that holds none.
    static Detail copyDetail(const Copy &store) { return store.holdsData ? Detail::MarkOnly : Detail::WithData; }

    // Whether the texts that `textOf` gives (UTF-8, nullopt when absent) hold
    // a shop's data: products, sales, purchases, users, or any field of the
    // business profile.
    static bool holdsData(const std::function<std::optional<QByteArray>(const QString &key)> &textOf);
    // holdsData() of the loaded store.
    static bool loadedStoreHoldsData();

    // Gives the loaded store a new mark when it bears none (a store set up
    // before marks, or one whose mark was removed), in one write that puts the
    // mark first and leaves every other member as it was. A missing or empty
    // store file is left alone: the set-up marks it.
    static Status markLoadedStore();
    // markLoadedStore() right after a restore put a copy in place as it is,
    // where the restore ran: a copy without a mark would take every unmarked
    // copy of another shop for its own, and the next backup, which would mark
    // it otherwise, runs beside the home screen's reading of the store. A
    // failure is logged; the next backup tries again. It stays a write of its
    // own after the restore's: the copy goes in place byte for byte, and a
    // crash between the two leaves a whole store that the next start's load
    // marks.
    static void markRestoredStore();
    // markLoadedStore() before a backup reads the store, when this process
    // has loaded it (a restore whose mark could not be written). A store that
    // was not loaded here is read as it lies.
    static Status markBeforeBackup();
};
