#pragma once

#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/result.h"

#include <QString>

#include <optional>
#include <type_traits>

// A key of the store with the kind of value it holds (QString, qint64, bool
// or double) and the value an absent key stands for, so that both are said
// once, where the key is declared (store_keys.h).
//
// It reads and writes through SharedPreferencesHelper, and still passes for
// the key's name wherever a name is asked for.
template <typename T>
class StoreKey {
    static_assert(
        std::is_same_v<T, QString> || std::is_same_v<T, qint64> || std::is_same_v<T, bool> || std::is_same_v<T, double>,
        "the store holds texts, whole numbers, flags and reals");
    // A text's default is a literal, so that a key can be a constant.
    using Default = std::conditional_t<std::is_same_v<T, QString>, const char *, T>;

public:
    constexpr StoreKey(const char *name, Default fallback) : m_name(name), m_default(fallback) {}

    constexpr const char *name() const { return m_name; }
    QString key() const { return QString::fromLatin1(m_name); }
    constexpr operator const char *() const { return m_name; }
    operator QString() const { return key(); }

    // What an absent key stands for.
    T defaultValue() const
    {
        if constexpr (std::is_same_v<T, QString>)
            return QString::fromUtf8(m_default);
        else
            return m_default;
    }

    // No value when the key is absent; a failure when the store cannot be
    // read or the key holds another kind.
    Result<std::optional<T>> read() const
    {
        if constexpr (std::is_same_v<T, QString>)
            return SharedPreferencesHelper::getString(key());
        else if constexpr (std::is_same_v<T, qint64>)
            return SharedPreferencesHelper::getInt(key());
        else if constexpr (std::is_same_v<T, bool>)
            return SharedPreferencesHelper::getBool(key());
        else
            return SharedPreferencesHelper::getDouble(key());
    }

    Status write(const T &value) const
    {
        if constexpr (std::is_same_v<T, QString>)
            return SharedPreferencesHelper::setString(key(), value);
        else if constexpr (std::is_same_v<T, qint64>)
            return SharedPreferencesHelper::setInt(key(), value);
        else if constexpr (std::is_same_v<T, bool>)
            return SharedPreferencesHelper::setBool(key(), value);
        else
            return SharedPreferencesHelper::setDouble(key(), value);
    }

    Status remove() const { return SharedPreferencesHelper::remove(key()); }

    // The value as one change of SharedPreferencesHelper::apply.
    SharedPreferencesHelper::Change change(const T &value) const { return {key(), StoreValue(value)}; }
    // The key put back to what an absent key stands for, written out.
    SharedPreferencesHelper::Change defaultChange() const { return change(defaultValue()); }
    SharedPreferencesHelper::Change removal() const { return {key(), std::nullopt}; }

private:
    const char *m_name;
    Default m_default;
};

using TextKey = StoreKey<QString>;
using WholeKey = StoreKey<qint64>;
using FlagKey = StoreKey<bool>;
using RealKey = StoreKey<double>;
