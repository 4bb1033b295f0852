#pragma once

#include "core/utilities/json_value.h"
#include "core/utilities/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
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

// Reads a file exactly as the store writes it (one object of plain member
// names, texts escaped as appendJsonString() escapes them, no nested values),
// in pieces as they come from the disk, so that whoever only checks or copies
// the file never holds it whole. Anything else, or anything unsure, ends the
// reading as Unsure: such a file is left to the careful reader (BoundedJson).
class StoreScan {
public:
    enum class Verdict {
        Reading,
        Taken,
        Unsure
    };

    // What the scan meets, for a reader that builds from it.
    struct Sink {
        virtual ~Sink() = default;
        // A text: its string literal, quotes included, lies at [from, to) of
        // the bytes fed so far.
        virtual void text(QByteArray name, qsizetype from, qsizetype to) = 0;
        // Any other member, its value read.
        virtual void other(QByteArray name, Json &value) = 0;
    };

    explicit StoreScan(Sink *sink = nullptr) : m_sink(sink) {}

    // The next bytes of the file; a piece may end anywhere.
    void feed(QByteArrayView piece);
    // Once every byte was fed: Taken when the file is one the store wrote.
    Verdict finish();

private:
    enum class Stage {
        Open,
        FirstMember,
        Member,
        Name,
        Colon,
        Value,
        Text,
        NextMember,
        End
    };

    // Reads on through `data` and gives how many bytes it used; the rest (a
    // character, a name or a number cut off by the end of the piece) begins
    // the next call. With `last`, nothing follows.
    qsizetype read(const char *data, qsizetype size, bool last);

    Sink *m_sink = nullptr;
    Stage m_stage = Stage::Open;
    Verdict m_verdict = Verdict::Reading;
    qsizetype m_offset = 0; // where the bytes read() is given start in the file
    qsizetype m_textFrom = 0;
    QByteArray m_name;
    QSet<QByteArray> m_names;
    QByteArray m_carry;
};

// The store file as one JSON object whose members keep the order in which they
// were first written. Members named with the key prefix are the store's keys;
// every other member is kept exactly as it was read and written back unchanged.
//
// Each member keeps its encoded text once it has been encoded, so rewriting the
// file after one change encodes only that member; the rest is copied. A text
// of the store is kept only as its escaped bytes and decoded when it is read.
// The texts of a file the store wrote share the bytes it was read from: the
// file is held once, not once read and again as its texts.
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
    // Whether parse() would take the bytes, with nothing built. A file that
    // StoreScan takes in pieces is one this takes too.
    static Status check(const QByteArray &bytes);

    const StoreValue *find(const QString &key) const;
    // As find(), without keeping a decoded copy of a text.
    std::optional<StoreValue> value(const QString &key) const;
    void set(const QString &key, StoreValue value);
    // As set(), and the member goes first in the file; the others keep their
    // order. A reader that wants only this member stops at the file's start.
    void setFirst(const QString &key, StoreValue value);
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

    // Empties the document. A store of hundreds of megabytes is let go of
    // a few megabytes at a time (ProcessMemory::release), so that the
    // thread dropping it does not hold the window's.
    void clear();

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
    static std::optional<StoreDocument> parseAsWritten(const QByteArray &bytes, const QByteArray &prefix);
    struct Builder;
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
    // Once most of the texts read from the file were replaced, the few left
    // are copied out, so that the file's bytes do not stay for them.
    void releaseReadBytes();

    QByteArray m_prefix;
    // The bytes the document was read from, which its texts share.
    const char *m_readFrom = nullptr;
    qsizetype m_readSize = 0;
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
