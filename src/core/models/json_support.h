#pragma once

#include "core/models/list_check.h"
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

// A record type whose lists take the one pass of ListCheck: its field table
// gives the pass its rules.
template <typename T>
concept HasFieldTable = requires
{
    T::fields();
    T::memberRules();
};

// Decodes a stored list, given as its UTF-8 text: it must be a JSON array
// whose every element is an object that T::fromJson reads. Any failure fails
// the whole list, so a caller never works on part of a list.
//
// A type with a field table is first read in one pass that builds no tree;
// whatever that pass is unsure of goes to the reader, so both give the same.
template <typename T>
Result<QList<T>> decodeListByReader(const QByteArray &text);

template <typename T>
Result<QList<T>> decodeListUtf8(const QByteArray &text)
{
    if constexpr (HasFieldTable<T>) {
        ListCheck::RecordSink<T> sink(T::fields());
        if (ListCheck::decodeText(text, T::memberRules(), sink))
            return sink.take();
    }
    return decodeListByReader<T>(text);
}

// The JSON tree and T::fromJson, for every type and every list.
template <typename T>
Result<QList<T>> decodeListByReader(const QByteArray &text)
{
    Result<Json> parsed = BoundedJson::parse(text);
    if (!parsed)
        return Result<QList<T>>::failure(QStringLiteral("the stored text cannot be read: %1").arg(parsed.error()));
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

template <typename T>
Result<QList<T>> decodeList(const QString &text)
{
    return decodeListUtf8<T>(text.toUtf8());
}

// A key that is absent or holds "" means no records, without a decode.
template <typename T>
Result<QList<T>> decodeStoredList(const std::optional<QString> &storedText)
{
    if (!storedText || storedText->isEmpty())
        return QList<T>();
    return decodeList<T>(*storedText);
}

// The text a store literal holds (a JSON string literal in pieces, as
// SharedPreferencesHelper::getLiteral gives it).
Result<QByteArray> literalText(const QList<QByteArray> &literal);

// The same for a text as the store keeps it: read in place, so a history of
// tens of megabytes is never copied out of the store first.
template <typename T>
Result<QList<T>> decodeStoredLiteral(const std::optional<QList<QByteArray>> &literal)
{
    if (!literal)
        return QList<T>();
    if constexpr (HasFieldTable<T>) {
        ListCheck::RecordSink<T> sink(T::fields());
        if (ListCheck::decode(*literal, T::memberRules(), sink))
            return sink.take();
    }
    const Result<QByteArray> text = literalText(*literal);
    if (!text)
        return Result<QList<T>>::failure(text.error());
    if (text->isEmpty())
        return QList<T>();
    return decodeListByReader<T>(*text);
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
