#pragma once

#include "core/utilities/bounded_json.h"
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
    // Like whole(), but an absent or null member fails as well.
    JsonRecordReader &requiredWhole(const char *key, qint64 &field);
    // Any JSON number: 5 reads as 5.0.
    JsonRecordReader &real(const char *key, double &field);
    // true or false.
    JsonRecordReader &flag(const char *key, bool &field);

    // Members that are checked for their kind but not kept.
    JsonRecordReader &checkText(const char *key);
    JsonRecordReader &checkReal(const char *key);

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

// Decodes a stored list text: it must be a JSON array whose every element is
// an object that T::fromJson reads. Any failure fails the whole list, so a
// caller never works on part of a list.
template <typename T>
Result<QList<T>> decodeList(const QString &text)
{
    Result<Json> parsed = decodeJsonText(text);
    if (!parsed)
        return Result<QList<T>>::failure(parsed.error());
    const Json &array = *parsed;
    if (!array.is_array())
        return Result<QList<T>>::failure(QStringLiteral("the stored list is not a JSON array"));

    QList<T> records;
    records.reserve(qsizetype(array.size()));
    qsizetype index = 0;
    for (const Json &element : array) {
        if (!element.is_object())
            return Result<QList<T>>::failure(
                QStringLiteral("element %1 of the stored list is not an object").arg(index));
        Result<T> record = T::fromJson(element);
        if (!record)
            return Result<QList<T>>::failure(
                QStringLiteral("element %1 of the stored list: %2").arg(index).arg(record.error()));
        records.append(std::move(record).value());
        ++index;
    }
    return records;
}

// A key that is absent or holds "" means no records, without a decode.
template <typename T>
Result<QList<T>> decodeStoredList(const std::optional<QString> &storedText)
{
    if (!storedText || storedText->isEmpty())
        return QList<T>();
    return decodeList<T>(*storedText);
}

// One object per record, in the list's order.
template <typename T>
Json encodeList(const QList<T> &records)
{
    Json array = Json::array();
    for (const T &record : records)
        array.push_back(record.toJson());
    return array;
}
