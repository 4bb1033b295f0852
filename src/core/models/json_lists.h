#pragma once

// Decoding and encoding whole stored lists: templates over the record type
// that need the full JSON library, so only the files that read or write a
// list include this.
#include "core/models/json_support.h"
#include "core/models/list_check.h"
#include "core/utilities/bounded_json.h"
#include "core/utilities/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <type_traits>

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

// The same for a text as the store keeps it: read in place, so a history of
// tens of megabytes is never copied out of the store first. With `Kept` a
// std::shared_ptr<T>, the records come shared (RecordSink).
template <typename T, typename Kept = T>
Result<QList<Kept>> decodeStoredLiteral(const std::optional<QList<QByteArray>> &literal)
{
    if (!literal)
        return QList<Kept>();
    if constexpr (HasFieldTable<T>) {
        ListCheck::RecordSink<T, Kept> sink(T::fields());
        if (ListCheck::decode(*literal, T::memberRules(), sink))
            return sink.take();
    }
    const Result<QByteArray> text = literalText(*literal);
    if (!text)
        return Result<QList<Kept>>::failure(text.error());
    if (text->isEmpty())
        return QList<Kept>();
    Result<QList<T>> records = decodeListByReader<T>(*text);
    if constexpr (std::is_same_v<Kept, T>) {
        return records;
    } else {
        if (!records)
            return Result<QList<Kept>>::failure(records.error());
        QList<Kept> kept;
        kept.reserve(records->size());
        for (T &record : *records)
            kept.append(std::make_shared<T>(std::move(record)));
        return kept;
    }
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
