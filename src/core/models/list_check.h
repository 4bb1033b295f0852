#pragma once

#include "core/shared_preferences/store_codec.h"
#include "core/utilities/json_value.h"
#include "core/utilities/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Checking a stored record list without building it. A sale appends to lists
// of tens of megabytes; decoding every record only to learn that the list can
// be read costs seconds, so the list is checked in one pass over the store's
// own bytes that builds no record and no text and takes no memory.
//
// The check is a shortcut, never a second opinion: true means the record
// type's reader (decodeList) takes every element; false means only that the
// check could not tell (or the list is not readable), and the caller decodes
// the list in full. Lists the store writes itself always pass; nested values,
// escaped surrogates, numbers with many digits and the like are left to the
// reader.
namespace ListCheck {

// The kind a record's reader requires of a member (JsonRecordReader):
// absent or null is always taken.
enum class Kind {
    Text,
    Whole,
    Real,
    Flag
};

struct Rule {
    const char *name;
    Kind kind;
};

// Where one record of the list lies, in the text's UTF-8 bytes and in the
// string literal.
struct Place {
    qsizetype from = 0;
    qsizetype length = 0;
    qsizetype literalFrom = 0;
    qsizetype literalLength = 0;
};

// A record's place with the text of the indexed member ("" when absent or null).
struct Element : Place {
    QByteArray key;
};

// `literal` is a JSON string literal, quotes included, in consecutive pieces,
// as the store keeps a text (SharedPreferencesHelper::getLiteral: valid UTF-8); the list
// is the text it holds. With `onlyKnownMembers`, a member that no rule names
// makes the check give up too: the list is not in its writer's layout.
bool readable(const QList<QByteArray> &literal, std::span<const Rule> rules, bool onlyKnownMembers);

// As readable(), keeping nothing: every record's place and the text of its
// `indexedMember` (UTF-8, escapes undone, "" when absent or null) go to
// `found` in stored order as the check reads them, good only when it ends true.
using RecordFound = std::function<void(const Place &place, std::string_view indexedText)>;
bool readableEach(const QList<QByteArray> &literal, std::span<const Rule> rules, const char *indexedMember,
                  const RecordFound &found);

// Where the list's closing "]" lies, in the text's UTF-8 bytes and in the
// string literal.
struct Close {
    qsizetype text = -1;
    qsizetype literal = -1;
};

// A list in its writer's layout (readable() with only known members): every
// record with the text of the indexed member, and its closing "]". With a
// sink, the records are decoded on the way, as decode() does.
struct Layout {
    QList<Element> elements;
    Close close;
};
class Sink;
std::optional<Layout> layoutOf(const QList<QByteArray> &literal, std::span<const Rule> rules, const char *indexedMember,
                               Sink *sink = nullptr);

// One record of a stored list, read from its bytes in the store's literal
// alone (both escapings undone by the reader), without the rest of the list.
Result<Json> elementValue(const QList<QByteArray> &literal, const Place &element);

// The edit that takes the records marked in `taken` out of a list whose
// records lie at `elements`, commas and blanks between them included.
QList<StoreTextEdit::Replace> cutOut(const QList<Element> &elements, const std::vector<char> &taken);

// ----- Decoding in the same pass ---------------------------------------------

// A member's value as the check read it; `kind` is the value's own (a whole
// number given for a Real rule stays Whole).
struct Value {
    Kind kind = Kind::Text;
    std::string_view text; // UTF-8, escapes undone
    qint64 whole = 0;
    double real = 0.0;
    bool flag = false;
};

// Takes the records as the check reads them. What it was given is only good
// when the check ends true; a member that is absent or null is not given.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void member(size_t rule, const Value &value) = 0;
    virtual void recordEnd() = 0;
};

// As readable(), giving every record's members to `sink` on the way, and
// where each record lies to `elements` when asked. A record naming one of the
// rules twice makes it give up, as the reader keeps only the last of the two.
bool decode(const QList<QByteArray> &literal, std::span<const Rule> rules, Sink &sink,
            QList<Element> *elements = nullptr, Close *close = nullptr);
// The same over a list's own text (valid UTF-8, as a QString's bytes are; no
// string literal around it).
bool decodeText(QByteArrayView text, std::span<const Rule> rules, Sink &sink);

// A member of a record type: its name, its kind and the field it fills. A
// record type's one table of these (`fields()`, in the order the members are
// written) makes its rules, its reader, its writer and its edit map.
enum class Use : quint8 {
    // Read into its field and written from it.
    Kept,
    // As Kept, and a record without it cannot be read. The one-pass read
    // does not know this, so a type with such a member gives no rules.
    Required,
    // Read for its kind only: neither kept nor written.
    Checked,
    // Written as the whole number 0 and never read.
    WrittenAsZero,
};

template <typename T>
struct Field {
    const char *name;
    Kind kind;
    QString T::*text = nullptr;
    qint64 T::*whole = nullptr;
    double T::*real = nullptr;
    bool T::*flag = nullptr;
    Use use = Use::Kept;
    // One of the members an edit form is opened with (editMap).
    bool edited = false;

    constexpr bool isRead() const { return use != Use::WrittenAsZero; }
    constexpr bool isWritten() const { return use != Use::Checked; }

    constexpr Field required() const { return with(Use::Required); }
    constexpr Field writtenAsZero() const { return with(Use::WrittenAsZero); }
    constexpr Field inEditMap() const
    {
        Field f = *this;
        f.edited = true;
        return f;
    }

private:
    constexpr Field with(Use u) const
    {
        Field f = *this;
        f.use = u;
        return f;
    }
};

template <typename T>
constexpr Field<T> field(const char *name, QString T::*member)
{
    return {name, Kind::Text, member};
}
template <typename T>
constexpr Field<T> field(const char *name, qint64 T::*member)
{
    return {name, Kind::Whole, nullptr, member};
}
template <typename T>
constexpr Field<T> field(const char *name, double T::*member)
{
    return {name, Kind::Real, nullptr, nullptr, member};
}
template <typename T>
constexpr Field<T> field(const char *name, bool T::*member)
{
    return {name, Kind::Flag, nullptr, nullptr, nullptr, member};
}
// A member that is read for its kind and nothing else.
template <typename T>
constexpr Field<T> checked(const char *name, Kind kind)
{
    Field<T> f{name, kind};
    f.use = Use::Checked;
    return f;
}

// The rules of the members that are read, in the table's order.
template <typename T>
std::vector<Rule> rulesOf(std::span<const Field<T>> fields)
{
    std::vector<Rule> rules;
    rules.reserve(fields.size());
    for (const Field<T> &f : fields) {
        if (f.isRead())
            rules.push_back({f.name, f.kind});
    }
    return rules;
}

// Fills records of T from the sink's calls. A text equal to the same member's
// text in the record before shares its string: a history repeats its
// customers, billers, dates and methods line after line. With `Kept` a
// std::shared_ptr<T>, each record is made shared as it is read, never held
// twice.
template <typename T, typename Kept = T>
class RecordSink final : public Sink {
public:
    // Rule i of rulesOf(fields) is the i-th member read.
    explicit RecordSink(std::span<const Field<T>> fields)
    {
        for (const Field<T> &f : fields) {
            if (f.isRead())
                m_fields.push_back(&f);
        }
        m_last.resize(m_fields.size());
    }

    void member(size_t rule, const Value &value) override
    {
        if (!m_record)
            m_record = &newRecord();
        T &record = *m_record;
        const Field<T> &f = *m_fields[rule];
        switch (f.kind) {
        case Kind::Text: {
            Last &last = m_last[rule];
            if (!last.set || value.text != std::string_view(last.bytes)) {
                last.bytes.assign(value.text);
                last.value = QString::fromUtf8(value.text.data(), qsizetype(value.text.size()));
                last.set = true;
            }
            if (f.text)
                record.*f.text = last.value;
            break;
        }
        case Kind::Whole:
            if (f.whole)
                record.*f.whole = value.whole;
            break;
        case Kind::Real:
            if (f.real)
                record.*f.real = value.kind == Kind::Whole ? double(value.whole) : value.real;
            break;
        case Kind::Flag:
            if (f.flag)
                record.*f.flag = value.flag;
            break;
        }
    }

    void recordEnd() override
    {
        if (!m_record)
            newRecord();
        m_record = nullptr;
    }

    QList<Kept> take() { return std::move(m_records); }

private:
    T &newRecord()
    {
        if constexpr (std::is_same_v<Kept, T>)
            return m_records.emplaceBack();
        else
            return *m_records.emplaceBack(std::make_shared<T>());
    }

    struct Last {
        bool set = false;
        std::string bytes;
        QString value;
    };

    std::vector<const Field<T> *> m_fields;
    std::vector<Last> m_last;
    // The record being read, built in place.
    T *m_record = nullptr;
    QList<Kept> m_records;
};

} // namespace ListCheck
