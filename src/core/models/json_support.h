#pragma once

#include "core/models/list_check.h"
#include "core/utilities/json_value.h"
#include "core/utilities/result.h"

#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <utility>

// QString <-> std::string, always UTF-8.
std::string toUtf8String(const QString &text);
QString fromUtf8String(const std::string &text);

// Compact JSON text (no blanks). Bytes that are not valid UTF-8 become U+FFFD
// instead of throwing, so writing a record can never fail half-way.
QString encodeJsonText(const Json &value);

// Parses a whole JSON text with BoundedJson: never throws, never recurses.
Result<Json> decodeJsonText(const QString &text);

// Reads the members of one stored record by the strict rules shared by every
// record type: an absent or null member leaves the field at its default; a
// member of the wrong kind fails the read. The first failure is kept and
// later reads do nothing, so a reader can be chained and checked once.
class JsonRecordReader {
public:
    explicit JsonRecordReader(const Json &object);

    // A JSON string.
    JsonRecordReader &text(const char *key, QString &field);
    // A JSON integer that fits in 64 signed bits; 3.0 is not one.
    JsonRecordReader &whole(const char *key, qint64 &field);
    // Any JSON number: 5 reads as 5.0.
    JsonRecordReader &real(const char *key, double &field);
    // true or false.
    JsonRecordReader &flag(const char *key, bool &field);

    // Fails when the member is absent or null.
    JsonRecordReader &required(const char *key);

    bool ok() const { return !m_error.has_value(); }
    QString error() const { return m_error.value_or(QString()); }

    template <typename T>
    Result<T> finish(T record) const
    {
        if (m_error)
            return Result<T>::failure(*m_error);
        return Result<T>(std::move(record));
    }

private:
    // The member when present and not null; nullptr otherwise (or after a failure).
    const Json *member(const char *key);
    void fail(const char *key, const char *expected);

    const Json &m_object;
    std::optional<QString> m_error;
};

// The text a store literal holds (a JSON string literal in pieces, as
// SharedPreferencesHelper::getLiteral gives it).
Result<QByteArray> literalText(const QList<QByteArray> &literal);
