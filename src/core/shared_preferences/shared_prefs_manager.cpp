/*
 * Keeps one process-wide, mutex-guarded copy of the store file, loaded on first use and written
 * back whole after every change. Every read calls loadLocked under the lock and answers from the
 * parsed StoreDocument. Every write goes through writeChange. writeChange copies the document,
 * applies the change and writes the encoded file atomically. When either step fails it puts the
 * copy back. After a successful write the registered observer is told which keys changed.
 * discardLoaded makes the next call read the file again.
 */
#include "core/shared_preferences/shared_prefs_manager.h"

#include "core/shared_preferences/store_codec.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/atomic_file.h"
#include "core/utilities/process_memory.h"
#include "core/utilities/regular_file.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

#include <cmath>
#include <cstdio>
#include <type_traits>

namespace {

// Everything the store keeps between calls. The mutex makes a load and the
// writes safe even when a background task (a backup) runs beside the UI.
struct StoreState {
    // Guards the loaded document and the observer; every function here that touches either takes
    // it first.
    QMutex lock;
    // Empty until a load succeeds; a failed load leaves it empty, so the next call tries again.
    std::optional<StoreDocument> loaded;
    SharedPreferencesHelper::WriteObserver observer;
};

StoreState &state()
{
    // A function-local static, built on first use; C++ makes that first construction thread-safe.
    static StoreState s;
    return s;
}

Status loadLocked(StoreState &s)
{
    // Loaded once; later calls reuse the document until discardLoaded resets it.
    if (s.loaded)
        return {};

    const QString folder = AppPaths::dataFolder();
    if (folder.isEmpty())
        return Status::failure(QStringLiteral("the application data folder is unknown"));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return Status::failure(QStringLiteral("cannot create the folder %1").arg(folder));

    // No file is an empty store. Anything but a file in its place (a pipe
    // would hold the load for ever) cannot be read, as a damaged file cannot.
    Result<std::optional<QByteArray>> read =
        RegularFile::read(SharedPreferencesHelper::storeFilePath(), RegularFile::Links::Follow);
    if (!read)
        return Status::failure(read.error());
    // A missing file gives no bytes, which parse as an empty document.
    QByteArray bytes = std::move(read).value().value_or(QByteArray());

    auto doc = StoreDocument::parse(bytes, QByteArray(SharedPreferencesHelper::keyPrefix));
    // A file the store wrote stays, shared by the texts; any other is let go of.
    ProcessMemory::release(bytes);
    if (!doc)
        return Status::failure(doc.error());
    // Set only after parsing succeeded, so a damaged file never replaces the loaded state.
    s.loaded = std::move(doc).value();
    return {};
}

template <typename T>
Result<std::optional<T>> getValue(const QString &key, const char *kindName)
{
    StoreState &s = state();
    QMutexLocker locker(&s.lock);
    if (const Status st = loadLocked(s); !st)
        return Result<std::optional<T>>::failure(st.error());
    // Not s.loaded->find(): a long text is decoded for each reader rather than kept twice.
    const std::optional<StoreValue> stored = s.loaded->value(key);
    if (!stored)
        return std::optional<T>();
    const StoreValue *v = &*stored;
    if (const T *typed = std::get_if<T>(v))
        return std::optional<T>(*typed);
    // Only for double: a real stored where a whole number is asked for stays a mismatch.
    if constexpr (std::is_same_v<T, double>) {
        // A whole number where a real is kept (a file written by hand) reads as that real.
        if (const qint64 *whole = std::get_if<qint64>(v))
            return std::optional<T>(double(*whole));
    }
    // A key that is present but of another kind is an error, not absent; getInt on a stored text
    // fails, naming "whole number".
    return Result<std::optional<T>>::failure(
        QStringLiteral("the key \"%1\" does not hold a %2").arg(key, QLatin1String(kindName)));
}

// Applies one change and writes the file; on failure the loaded values are put
// back, so memory never holds what the disk does not.
template <typename Change>
Status writeChange(const QStringList &keys, Change change)
{
    StoreState &s = state();
    QMutexLocker locker(&s.lock);
    if (const Status st = loadLocked(s); !st)
        return st;
    StoreDocument before = *s.loaded; // members are shared, not copied
    // A change may return a Status, as apply's does, or nothing, as the single-key setters' do;
    // only the first kind can stop before the file is written.
    if constexpr (std::is_same_v<std::invoke_result_t<Change, StoreDocument &>, Status>) {
        if (const Status changed = change(*s.loaded); !changed) {
            s.loaded = std::move(before);
            return changed;
        }
    } else {
        change(*s.loaded);
    }
    // Each write encodes and writes the whole document, not just the changed keys.
    const Status written = writeFileAtomically(SharedPreferencesHelper::storeFilePath(), s.loaded->encode());
    if (!written) {
        s.loaded = std::move(before);
        return written;
    }
    // The observer runs with the lock still held, so it must not call back into this store.
    if (s.observer)
        s.observer(keys);
    return written;
}

} // namespace

QString SharedPreferencesHelper::storeFilePath()
{
    return AppPaths::dataFolder() + QLatin1Char('/') + QLatin1String(storeFileName);
}

Status SharedPreferencesHelper::initialize()
{
    StoreState &s = state();
    QMutexLocker locker(&s.lock);
    const Status st = loadLocked(s);
    // The failure is printed to stdout and also returned to the caller.
    if (!st) {
        std::fprintf(stdout, "Tindrel: the store failed to initialise: %s\n", qUtf8Printable(st.error()));
        std::fflush(stdout);
    }
    return st;
}

Status SharedPreferencesHelper::_checkInitialized()
{
    // The same as initialize: loads the store if it is not loaded yet.
    return initialize();
}

void SharedPreferencesHelper::discardLoaded()
{
    StoreState &s = state();
    QMutexLocker locker(&s.lock);
    if (s.loaded)
        s.loaded->clear();
    // The next read or write loads the file again.
    s.loaded.reset();
}

bool SharedPreferencesHelper::isLoaded()
{
    StoreState &s = state();
    QMutexLocker locker(&s.lock);
    return s.loaded.has_value();
}

Result<std::optional<QString>> SharedPreferencesHelper::getString(const QString &key)
{
    // The kind name appears only in the mismatch message.
    return getValue<QString>(key, "text");
}

Result<std::optional<qint64>> SharedPreferencesHelper::getInt(const QString &key)
{
    return getValue<qint64>(key, "whole number");
}

Result<std::optional<bool>> SharedPreferencesHelper::getBool(const QString &key)
{
    return getValue<bool>(key, "flag");
}

Result<std::optional<double>> SharedPreferencesHelper::getDouble(const QString &key)
{
    return getValue<double>(key, "real number");
}

Status SharedPreferencesHelper::setString(const QString &key, const QString &value)
{
    return writeChange({key}, [&](StoreDocument &d) { d.set(key, value); });
}

Status SharedPreferencesHelper::setInt(const QString &key, qint64 value)
{
    return writeChange({key}, [&](StoreDocument &d) { d.set(key, value); });
}

Status SharedPreferencesHelper::setBool(const QString &key, bool value)
{
    return writeChange({key}, [&](StoreDocument &d) { d.set(key, value); });
}

Status SharedPreferencesHelper::setDouble(const QString &key, double value)
{
    // NaN and infinities are refused before the lock is taken, so nothing is written.
    if (!std::isfinite(value))
        return Status::failure(QStringLiteral("the key \"%1\" cannot hold %2").arg(key).arg(value));
    return writeChange({key}, [&](StoreDocument &d) { d.set(key, value); });
}

Status SharedPreferencesHelper::remove(const QString &key)
{
    return writeChange({key}, [&](StoreDocument &d) { d.remove(key); });
}

Status SharedPreferencesHelper::apply(const QList<Change> &changes)
{
    // Every real value is checked before anything is applied, so one bad value refuses the whole
    // batch.
    QStringList keys;
    for (const Change &c : changes) {
        if (c.value) {
            if (const double *real = std::get_if<double>(&*c.value); real && !std::isfinite(*real))
                return Status::failure(QStringLiteral("the key \"%1\" cannot hold %2").arg(c.key).arg(*real));
        }
        keys.append(c.key);
    }
    return writeChange(keys, [&](StoreDocument &d) -> Status {
        for (const Change &c : changes) {
            // Each change is handled in this order: an edit, then a value placed first (setFirst),
            // then a plain set, else removal. A failed edit stops the batch, and writeChange
            // restores the copy.
            if (c.edit) {
                if (const Status edited = d.edit(c.key, *c.edit); !edited)
                    return edited;
            } else if (c.value && c.first) {
                d.setFirst(c.key, *c.value);
            } else if (c.value) {
                d.set(c.key, *c.value);
            } else {
                d.remove(c.key);
            }
        }
        return {};
    });
}

Result<std::optional<QByteArray>> SharedPreferencesHelper::getUtf8(const QString &key)
{
    StoreState &s = state();
    QMutexLocker locker(&s.lock);
    if (const Status st = loadLocked(s); !st)
        return Result<std::optional<QByteArray>>::failure(st.error());
    // textBytes answers only for a text; any other kind stored under the key is a mismatch, and a
    // missing key is absent.
    if (std::optional<QByteArray> bytes = s.loaded->textBytes(key))
        return std::optional<QByteArray>(std::move(*bytes));
    if (s.loaded->value(key))
        return Result<std::optional<QByteArray>>::failure(
            QStringLiteral("the key \"%1\" does not hold a text").arg(key));
    return std::optional<QByteArray>();
}

Result<std::optional<QList<QByteArray>>> SharedPreferencesHelper::getLiteral(const QString &key)
{
    using R = Result<std::optional<QList<QByteArray>>>;
    StoreState &s = state();
    QMutexLocker locker(&s.lock);
    if (const Status st = loadLocked(s); !st)
        return R::failure(st.error());
    if (std::optional<QList<QByteArray>> pieces = s.loaded->literal(key))
        return std::optional<QList<QByteArray>>(std::move(*pieces));
    // As in getUtf8, a key holding something that is not a text is an error, not absent.
    if (s.loaded->value(key))
        return R::failure(QStringLiteral("the key \"%1\" does not hold a text").arg(key));
    return std::optional<QList<QByteArray>>();
}

Result<quint64> SharedPreferencesHelper::textGeneration(const QString &key)
{
    StoreState &s = state();
    QMutexLocker locker(&s.lock);
    if (const Status st = loadLocked(s); !st)
        return Result<quint64>::failure(st.error());
    return s.loaded->generation(key);
}

quint64 SharedPreferencesHelper::newGeneration()
{
    return StoreDocument::newGeneration();
}

void SharedPreferencesHelper::setWriteObserver(WriteObserver observer)
{
    StoreState &s = state();
    QMutexLocker locker(&s.lock);
    // Replaces any earlier observer; an empty one turns notification off, since writeChange tests
    // it before calling.
    s.observer = std::move(observer);
}
