#pragma once

#include "core/shared_preferences/store_codec.h"
#include "core/utilities/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The one door to the key-value store: texts, whole numbers, flags and reals,
// loaded whole once and written through to one JSON file on every change.
//
// Every write replaces the file atomically before it returns, so writes reach
// the disk in the order they are issued. A write that cannot reach the disk
// fails and leaves both the file and the loaded values as they were.
class SharedPreferencesHelper {
public:
    // Every member of the file is this prefix followed by the key.
    static constexpr const char *keyPrefix = "tindrel.";
    static constexpr const char *storeFileName = "tindrel_store.json";

    // Loads the store when it is not loaded; a loaded store stays as it is.
    static Status initialize();

    // No value when the key is absent; a failure when the store cannot be read or
    // the key holds another kind. A whole number reads as a real in getDouble.
    static Result<std::optional<QString>> getString(const QString &key);
    static Result<std::optional<qint64>> getInt(const QString &key);
    static Result<std::optional<bool>> getBool(const QString &key);
    static Result<std::optional<double>> getDouble(const QString &key);

    static Status setString(const QString &key, const QString &value);
    static Status setInt(const QString &key, qint64 value);
    static Status setBool(const QString &key, bool value);
    // Refuses NaN and infinities: JSON cannot hold them.
    static Status setDouble(const QString &key, double value);
    static Status remove(const QString &key);

    // One change of a batch: a value to store, or std::nullopt to remove the
    // key; or, with `edit`, the stored text edited in place (value unused).
    // A value stored `first` goes first in the file (StoreDocument::setFirst).
    struct Change {
        QString key;
        std::optional<StoreValue> value;
        std::optional<StoreTextEdit> edit = {};
        bool first = false;
    };
    // Applies every change in order and writes the file once: after a crash the
    // file holds all of them or none. Used where several keys must move together
    // (a sale and the invoice number it took).
    static Status apply(const QList<Change> &changes);

    // The stored text as UTF-8 bytes, without the decode to a QString, with
    // StoreDocument::paddedBytes of room after it; for the long record lists.
    static Result<std::optional<QByteArray>> getUtf8(const QString &key);
    // The stored text as the file holds it, without a copy (StoreDocument::literal).
    static Result<std::optional<QList<QByteArray>>> getLiteral(const QString &key);
    // The generation of the stored text (see StoreDocument): equal numbers
    // mean the same text. 0 when the key is absent or holds another kind.
    static Result<quint64> textGeneration(const QString &key);
    static quint64 newGeneration();

    // Tests watch the writes: the keys each file write changed, in order.
    using WriteObserver = std::function<void(const QStringList &keys)>;
    static void setWriteObserver(WriteObserver observer);

    // After a restore replaced the store file: forget the loaded copy so that
    // the next operation loads the replaced file.
    static void discardLoaded();
    static bool isLoaded();

    // <application data folder>/tindrel_store.json
    static QString storeFilePath();

private:
    static Status _checkInitialized();
};
