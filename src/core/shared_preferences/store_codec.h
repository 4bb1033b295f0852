#pragma once

#include "core/utilities/json_value.h"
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

// An edit of a stored text in place, in the bytes of its UTF-8 form. Record
// lists run to tens of megabytes: a sale adds a few records to "sales" and
// changes a few in "products", and rewriting either whole would cost a pass
// over all of it on every sale.
struct StoreTextEdit {
    // Byte ranges of the text replaced, ascending and apart. Where the
    // caller knows them (a list's index), the same ranges in the string
    // literal, so that the text is not walked to find them.
    struct Replace {
        qsizetype from = 0;
        qsizetype length = 0;
        QByteArray bytes;
        qsizetype literalFrom = -1;
        qsizetype literalLength = 0;
    };

    // The generation of the text the edit was worked out on; the edit fails
    // when the stored text has another, so it never lands on a text it was
    // not made for.
    quint64 basedOn = 0;
    // The generation the text has after the edit (StoreDocument::newGeneration()).
    quint64 result = 0;
    QList<Replace> replaced;
    // A compact JSON array whose elements go at the end of the JSON array the
    // text holds.
    QByteArray appendedElements;
};

// The store file as one JSON object whose members keep the order in which they
// were first written. Members named with the key prefix are the store's keys;
// every other member is kept exactly as it was read and written back unchanged.
//
// Each member keeps its encoded text once it has been encoded, so rewriting the
// file after one change encodes only that member; the rest is copied. A text
// of the store is kept only as its escaped bytes and decoded when it is read.
//
// Every text has a generation, a number no other content of it ever had in
// this process (a reload gives new ones), so a caller that worked something
// out from a text knows whether it still holds without reading it again.
class StoreDocument {
public:
    explicit StoreDocument(QByteArray prefix = {});

    // Empty bytes give an empty document. Anything else that BoundedJson does
    // not read, or that is not one JSON object, fails: such a file is kept for
    // the restore, never taken for an empty store.
    static Result<StoreDocument> parse(const QByteArray &bytes, const QByteArray &prefix);
    // Whether parse() would take the bytes, with nothing built.
    static Status check(const QByteArray &bytes);

    const StoreValue *find(const QString &key) const;
    // As find(), without keeping a decoded copy of a text.
    std::optional<StoreValue> value(const QString &key) const;
    void set(const QString &key, StoreValue value);
    // Gives false when the key was absent.
    bool remove(const QString &key);

    // The UTF-8 bytes of a text, with room after them for parsers that read
    // ahead (paddedBytes); nothing when the key is absent or holds another kind.
    std::optional<QByteArray> textBytes(const QString &key) const;
    static constexpr qsizetype paddedBytes = 64;
    // A text as the file holds it: its JSON string literal, quotes included,
    // in consecutive pieces that share the store's bytes.
    std::optional<QList<QByteArray>> literal(const QString &key) const;
    // 0 for a key that is absent or holds another kind than a text.
    quint64 generation(const QString &key) const;
    static quint64 newGeneration();
    // Fails, changing nothing, when the key does not hold a text of the edit's
    // generation, a range lies outside it, or elements are appended to a text
    // that does not end as a JSON array.
    Status edit(const QString &key, const StoreTextEdit &edit);

    // The whole file as consecutive pieces, ready to be written in order.
    QList<QByteArray> encode();
    QByteArray encodeJoined();

    int memberCount() const { return int(m_members.size()); }

private:
    struct Member {
        QByteArray name; // full member name, prefix included
        // Set for the store's own keys; for a text only once it was decoded.
        mutable std::optional<StoreValue> value;
        // The store's own text, kept in `encoded` whether decoded or not.
        bool text = false;
        // `"name":value` in pieces, empty until encoded; a text's first piece
        // is `"name":`, the rest its string literal, whose closing `]"` is a
        // piece of its own when it ends a list, so that appending copies
        // nothing.
        QList<QByteArray> encoded;
        quint64 generation = 0;
    };

    // A file exactly as the store writes it, read without a JSON tree;
    // nothing for any other file, which parse() leaves to the reader.
    static std::optional<StoreDocument> parseAsWritten(const QByteArray &bytes, const QByteArray &prefix, bool build);
    static Member memberOf(QByteArray name, Json &value, const QByteArray &prefix);
    // A text member with a new generation, kept as its string literal.
    static Member textMember(QByteArray name, QByteArray literal);
    // `"name":`, the first piece of every member.
    static QByteArray headOf(const QByteArray &name);

    QByteArray fullName(const QString &key) const;
    const Member *member(const QString &key) const;
    static QList<QByteArray> encodeMember(const Member &member);
    static QByteArray literalOf(const Member &member);
    static QList<QByteArray> literalPieces(QByteArray literal);
    void rebuildIndex();

    QByteArray m_prefix;
    std::vector<Member> m_members;
    QHash<QByteArray, int> m_index;
};

// A text as the store's readers give it back once it is written: they read
// UTF-8, which takes a leading U+FEFF for a byte order mark and drops it.
// Whatever is compared with stored texts (a barcode above all) is compared in
// this form, so that a text pasted from a file with a byte order mark finds
// its stored record.
QString textAsStored(const QString &text);

// The value of one hex digit of a \u escape, or -1.
inline int hexDigitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends text as a JSON string literal (quotes included).
void appendJsonString(QByteArray &out, const QByteArray &utf8);
// The shortest text that reads back as the same double, always with a decimal
// point or an exponent. Only for finite values.
QByteArray encodeJsonReal(double value);
