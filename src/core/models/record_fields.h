#pragma once

#include "core/models/json_support.h"
#include "core/models/list_check.h"
#include "core/utilities/bounded_json.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <span>
#include <string_view>
#include <vector>

// What a record type's field table (T::fields()) does besides the one-pass
// read: the reader, the writer and the edit maps, member by member in the
// table's order. A record type lists its members there and nowhere else.
namespace RecordFields {

using ListCheck::Field;
using ListCheck::Kind;
using ListCheck::Use;

// Reads a stored record by the rules of JsonRecordReader: an absent or null
// member leaves the field as `record` has it, and the first member of the
// wrong kind names the failure.
template <typename T>
Result<T> read(const Json &object, T record = T())
{
    JsonRecordReader reader(object);
    for (const Field<T> &f : T::fields()) {
        if (!f.isRead())
            continue;
        if (f.use == Use::Required)
            reader.required(f.name);
        switch (f.kind) {
        case Kind::Text: {
            QString ignored;
            reader.text(f.name, f.text ? record.*f.text : ignored);
            break;
        }
        case Kind::Whole: {
            qint64 ignored = 0;
            reader.whole(f.name, f.whole ? record.*f.whole : ignored);
            break;
        }
        case Kind::Real: {
            double ignored = 0.0;
            reader.real(f.name, f.real ? record.*f.real : ignored);
            break;
        }
        case Kind::Flag: {
            bool ignored = false;
            reader.flag(f.name, f.flag ? record.*f.flag : ignored);
            break;
        }
        }
    }
    return reader.finish(std::move(record));
}

// One JSON object with the written members in the table's order.
template <typename T>
Json write(const T &record)
{
    Json object = Json::object();
    for (const Field<T> &f : T::fields()) {
        if (!f.isWritten())
            continue;
        Json &member = object[f.name];
        if (f.use == Use::WrittenAsZero) {
            member = 0;
            continue;
        }
        switch (f.kind) {
        case Kind::Text:
            member = toUtf8String(record.*f.text);
            break;
        case Kind::Whole:
            member = std::int64_t(record.*f.whole);
            break;
        case Kind::Real:
            member = record.*f.real;
            break;
        case Kind::Flag:
            member = record.*f.flag;
            break;
        }
    }
    return object;
}

// The map an edit form is opened with: "index" (the row in the shown list)
// and the members marked inEditMap(), under their stored names.
template <typename T>
QVariantMap editMap(int index, const T &record)
{
    QVariantMap map;
    map.insert(QStringLiteral("index"), index);
    for (const Field<T> &f : T::fields()) {
        if (!f.edited)
            continue;
        const QString name = QString::fromLatin1(f.name);
        switch (f.kind) {
        case Kind::Text:
            map.insert(name, record.*f.text);
            break;
        case Kind::Whole:
            map.insert(name, record.*f.whole);
            break;
        case Kind::Real:
            map.insert(name, record.*f.real);
            break;
        case Kind::Flag:
            map.insert(name, record.*f.flag);
            break;
        }
    }
    return map;
}

// The record an edit map holds: its edited members, the others as `record`
// has them. A member the map lacks reads as an empty value.
template <typename T>
T fromEditMap(const QVariantMap &map, T record = T())
{
    for (const Field<T> &f : T::fields()) {
        if (!f.edited)
            continue;
        const QVariant value = map.value(QString::fromLatin1(f.name));
        switch (f.kind) {
        case Kind::Text:
            record.*f.text = value.toString();
            break;
        case Kind::Whole:
            record.*f.whole = value.toLongLong();
            break;
        case Kind::Real:
            record.*f.real = value.toDouble();
            break;
        case Kind::Flag:
            record.*f.flag = value.toBool();
            break;
        }
    }
    return record;
}

// The members To and From both keep under the same name and kind: a
// basket line's fields as its history line takes them.
template <typename To, typename From>
struct SharedMember {
    const Field<To> *to;
    const Field<From> *from;
};

template <typename To, typename From>
std::vector<SharedMember<To, From>> sharedMembers()
{
    std::vector<SharedMember<To, From>> shared;
    for (const Field<To> &t : To::fields()) {
        if (t.use == Use::Checked || t.use == Use::WrittenAsZero)
            continue;
        for (const Field<From> &f : From::fields()) {
            if (f.kind == t.kind && (f.use == Use::Kept || f.use == Use::Required)
                && std::string_view(f.name) == t.name) {
                shared.push_back({&t, &f});
                break;
            }
        }
    }
    return shared;
}

// A record of To with every shared member copied from `from`; the others
// keep To's defaults.
template <typename To, typename From>
To copied(const From &from)
{
    static const std::vector<SharedMember<To, From>> shared = sharedMembers<To, From>();
    To record;
    for (const SharedMember<To, From> &m : shared) {
        switch (m.to->kind) {
        case Kind::Text:
            record.*m.to->text = from.*m.from->text;
            break;
        case Kind::Whole:
            record.*m.to->whole = from.*m.from->whole;
            break;
        case Kind::Real:
            record.*m.to->real = from.*m.from->real;
            break;
        case Kind::Flag:
            record.*m.to->flag = from.*m.from->flag;
            break;
        }
    }
    return record;
}

} // namespace RecordFields
