#pragma once

#include "core/utilities/result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

// A value of the store: a text, a whole number, a real or a flag.
using StoreValue = std::variant<QString, qint64, double, bool>;

// The store file as one JSON object whose members keep the order in which they
// were first written. Members named with the key prefix are the store's keys;
// every other member is kept exactly as it was read and written back unchanged.
//
// Each member keeps its encoded text once it has been encoded, so rewriting the
// file after one change encodes only that member; the rest is copied.
class StoreDocument {
public:
    explicit StoreDocument(QByteArray prefix = {});

    // Empty bytes give an empty document. Anything else that BoundedJson does
    // not read, or that is not one JSON object, fails: such a file is kept for
    // the restore, never taken for an empty store.
    static Result<StoreDocument> parse(const QByteArray &bytes, const QByteArray &prefix);

    const StoreValue *find(const QString &key) const;
    void set(const QString &key, StoreValue value);
    // Gives false when the key was absent.
    bool remove(const QString &key);

    // The whole file as consecutive pieces, ready to be written in order.
    QList<QByteArray> encode();
    QByteArray encodeJoined();

    int memberCount() const { return int(m_members.size()); }

private:
    struct Member {
        QByteArray name;                 // full member name, prefix included
        std::optional<StoreValue> value; // set for the store's own keys
        QByteArray encoded;              // `"name":value`, empty until encoded
    };

    QByteArray fullName(const QString &key) const;
    static QByteArray encodeMember(const Member &member);
    void rebuildIndex();

    QByteArray m_prefix;
    std::vector<Member> m_members;
    QHash<QByteArray, int> m_index;
};

// Appends text as a JSON string literal (quotes included).
void appendJsonString(QByteArray &out, const QByteArray &utf8);
// The shortest text that reads back as the same double, always with a decimal
// point or an exponent. Only for finite values.
QByteArray encodeJsonReal(double value);
