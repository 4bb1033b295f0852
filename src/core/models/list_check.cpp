#include "core/models/list_check.h"
#include "core/utilities/bounded_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ListCheck {

namespace {

// The text a JSON string literal holds, byte by byte, with the literal's
// escapes undone on the way: the list is never copied out of the store.
//
// Two escapings are stacked here. The store file holds the list as a string
// literal, so the list's own JSON reaches us escaped once more: a quote of the
// list's syntax is `\"` in the file, and a quote inside one of its texts is
// `\\\"`. Positions are kept in both (textPos in the list, literalPos in the
// store's literal), since a cut or an append lands in the literal.
class LiteralReader {
public:
    explicit LiteralReader(const QList<QByteArray> &pieces) : m_pieces(pieces)
    {
        if (m_pieces.isEmpty() || m_pieces.first().isEmpty() || m_pieces.last().isEmpty()
            || (m_pieces.size() == 1 && m_pieces.first().size() < 2)) {
            m_bad = true;
            return;
        }
        m_e = 1; // the opening quote
        openPiece(0);
    }

    // A byte that stands for itself is read in place; only an escape or the
    // end of a piece is decoded and held back.
    int peek()
    {
        if (!m_have) {
            if (m_p < m_end && *m_p != '\\')
                return static_cast<unsigned char>(*m_p);
            m_nextText = m_text;
            m_nextLiteral = m_e;
            m_c = decode();
            m_have = true;
        }
        return m_c;
    }
    void take()
    {
        if (m_have) {
            m_have = false;
        } else {
            ++m_p;
            ++m_e;
            ++m_text;
        }
    }
    int get()
    {
        const int c = peek();
        take();
        return c;
    }
    bool quoteAhead() const { return !m_have && m_end - m_p >= 2 && m_p[0] == '\\' && m_p[1] == '"'; }
    // An escaped quote ahead (a quote of the list's syntax, one level down) is
    // taken at once; a piece boundary inside it takes the slow path.
    bool quote()
    {
        if (!m_have && m_end - m_p >= 2 && m_p[0] == '\\' && m_p[1] == '"') {
            m_p += 2;
            m_e += 2;
            ++m_text;
            return true;
        }
        if (peek() != '"')
            return false;
        take();
        return true;
    }

    // Skips the bytes ahead that stand for themselves (no escape, no end of
    // a piece) and gives them: most of a string at memchr speed.
    std::string_view plainRun()
    {
        if (m_have || m_p >= m_end)
            return {};
        const auto *slash = static_cast<const char *>(std::memchr(m_p, '\\', size_t(m_end - m_p)));
        const char *runEnd = slash ? slash : m_end;
        const std::string_view run(m_p, size_t(runEnd - m_p));
        m_p = runEnd;
        m_e += qsizetype(run.size());
        m_text += qsizetype(run.size());
        return run;
    }

    // Where the next byte lies, in the text and in the literal.
    qsizetype textPos() const { return m_have ? m_nextText : m_text; }
    qsizetype literalPos() const { return m_have ? m_nextLiteral : m_e; }
    bool bad() const { return m_bad; }

private:
    void openPiece(qsizetype i)
    {
        m_piece = i;
        const QByteArray &piece = m_pieces.at(i);
        m_p = piece.constData() + (i == 0 ? 1 : 0);
        m_end = piece.constData() + piece.size() - (i == m_pieces.size() - 1 ? 1 : 0);
    }

    int raw()
    {
        while (m_p >= m_end) {
            if (m_piece + 1 >= m_pieces.size())
                return -1;
            openPiece(m_piece + 1);
        }
        ++m_e;
        return static_cast<unsigned char>(*m_p++);
    }

    int hex() { return hexDigitValue(raw()); }

    int decode()
    {
        const int c = raw();
        if (c < 0)
            return -1;
        ++m_text;
        if (c != '\\')
            return c;
        switch (raw()) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case '/':
            return '/';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'u': {
            int code = 0;
            for (int i = 0; i < 4; ++i) {
                const int h = hex();
                if (h < 0)
                    return fail();
                code = code * 16 + h;
            }
            // The store escapes only control characters this way. Any other
            // code came from another writer; giving up hands the list to the
            // reader, which decodes it in full, rather than guessing at the
            // UTF-8 bytes it would stand for.
            return code < 0x80 ? code : fail();
        }
        default:
            return fail();
        }
    }

    int fail()
    {
        m_bad = true;
        return -1;
    }

    const QList<QByteArray> &m_pieces;
    qsizetype m_piece = 0;
    const char *m_p = nullptr;
    const char *m_end = nullptr;
    qsizetype m_e = 0;
    qsizetype m_text = 0;
    bool m_bad = false;
    bool m_have = false;
    int m_c = 0;
    qsizetype m_nextText = 0;
    qsizetype m_nextLiteral = 0;
};

void appendUtf8(std::string &out, int code)
{
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

// A list's own text, read in place: the same walk as over a literal, with no
// escapes of a literal to undo.
class PlainReader {
public:
    explicit PlainReader(QByteArrayView text) : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size())
    {
    }

    int peek() const { return m_p < m_end ? static_cast<unsigned char>(*m_p) : -1; }
    void take()
    {
        if (m_p < m_end)
            ++m_p;
    }
    int get()
    {
        const int c = peek();
        take();
        return c;
    }
    bool quoteAhead() const { return false; }
    bool quote()
    {
        if (m_p < m_end && *m_p == '"') {
            ++m_p;
            return true;
        }
        return false;
    }
    std::string_view plainRun()
    {
        const char *runEnd = m_p;
        while (runEnd < m_end && *runEnd != '"' && *runEnd != '\\')
            ++runEnd;
        const std::string_view run(m_p, size_t(runEnd - m_p));
        m_p = runEnd;
        return run;
    }
    qsizetype textPos() const { return m_p - m_begin; }
    qsizetype literalPos() const { return textPos(); }
    bool bad() const { return false; }

private:
    const char *m_begin;
    const char *m_p;
    const char *m_end;
};

// A JSON parse of an array of flat objects that keeps nothing but what the
// index or the sink asks for.
template <typename In>
class Checker {
public:
    Checker(In in, std::span<const Rule> rules, bool onlyKnownMembers, const char *indexedMember,
            QList<Element> *elements, Sink *sink = nullptr, Close *close = nullptr, const RecordFound *found = nullptr)
        : m_in(std::move(in)),
          m_rules(rules),
          m_onlyKnown(onlyKnownMembers),
          m_indexed(indexedMember ? std::string_view(indexedMember) : std::string_view()),
          m_elements(elements),
          m_found(found),
          m_sink(sink),
          m_close(close)
    {
    }

    bool run()
    {
        if (m_sink && m_rules.size() > 64)
            return false;
        blanks();
        if (m_in.get() != '[')
            return false;
        blanks();
        if (m_in.peek() == ']') {
            if (m_close)
                *m_close = {m_in.textPos(), m_in.literalPos()};
            m_in.take();
        } else {
            for (;;) {
                if (!element())
                    return false;
                blanks();
                const Close at{m_in.textPos(), m_in.literalPos()};
                const int c = m_in.get();
                if (c == ']') {
                    if (m_close)
                        *m_close = at;
                    break;
                }
                if (c != ',')
                    return false;
                blanks();
            }
        }
        blanks();
        return m_in.get() == -1 && !m_in.bad();
    }

private:
    static constexpr int escapedName = -2;

    enum class Got {
        Text,
        Whole,
        Real,
        Flag,
        Null,
        Invalid
    };

    void blanks()
    {
        if (m_in.quoteAhead())
            return;
        for (int c = m_in.peek(); c == ' ' || c == '\n' || c == '\r' || c == '\t'; c = m_in.peek())
            m_in.take();
    }

    bool element()
    {
        Element e;
        e.from = m_in.textPos();
        e.literalFrom = m_in.literalPos();
        if (m_in.get() != '{')
            return false;
        m_key.clear();
        int indexedSeen = 0;
        std::uint64_t seen = 0;
        size_t next = 0; // records keep their writer's order: try the next rule first
        blanks();
        if (m_in.peek() == '}') {
            m_in.take();
        } else {
            for (;;) {
                char name[64];
                int nameLength = 0;
                if (!m_in.quote() || !string(name, &nameLength, nullptr))
                    return false;
                if (nameLength == escapedName)
                    return false; // "b\u0069ller_name" is "biller_name" to the reader: left to it
                const std::string_view key(name, size_t(nameLength < 0 ? 0 : nameLength));
                blanks();
                if (m_in.get() != ':')
                    return false;
                blanks();
                const bool isIndexed =
                    (m_elements || m_found) && !m_indexed.empty() && nameLength >= 0 && key == m_indexed;
                if (isIndexed && ++indexedSeen > 1)
                    return false; // the reader keeps the last of two: left to it
                const Rule *rule = nullptr;
                if (nameLength >= 0) {
                    if (next < m_rules.size() && key == m_rules[next].name) {
                        rule = &m_rules[next];
                    } else {
                        for (const Rule &r : m_rules) {
                            if (key == r.name) {
                                rule = &r;
                                break;
                            }
                        }
                    }
                }
                if (!rule && m_onlyKnown)
                    return false;
                const bool keepText = isIndexed || (m_sink && rule && rule->kind == Kind::Text);
                m_text.clear();
                const Got v = value(keepText ? &m_text : nullptr);
                if (v == Got::Invalid)
                    return false;
                if (isIndexed && m_elements)
                    e.key = QByteArray(m_text.data(), qsizetype(m_text.size()));
                else if (isIndexed)
                    m_key = m_text;
                if (rule) {
                    const size_t index = size_t(rule - m_rules.data());
                    next = index + 1;
                    if (!taken(v, rule->kind))
                        return false;
                    if (m_sink) {
                        if (seen & (std::uint64_t(1) << index))
                            return false; // the reader keeps the last of two: left to it
                        seen |= std::uint64_t(1) << index;
                        if (v != Got::Null)
                            give(index, v);
                    }
                }
                blanks();
                const int c = m_in.get();
                if (c == '}')
                    break;
                if (c != ',')
                    return false;
                blanks();
            }
        }
        e.length = m_in.textPos() - e.from;
        e.literalLength = m_in.literalPos() - e.literalFrom;
        if (m_elements)
            m_elements->append(std::move(e));
        else if (m_found)
            (*m_found)(e, m_key);
        if (m_sink)
            m_sink->recordEnd();
        return true;
    }

    void give(size_t index, Got v)
    {
        switch (v) {
        case Got::Text:
            m_value.kind = Kind::Text;
            m_value.text = m_text;
            break;
        case Got::Whole:
            m_value.kind = Kind::Whole;
            break;
        case Got::Real:
            m_value.kind = Kind::Real;
            break;
        default:
            m_value.kind = Kind::Flag;
            break;
        }
        m_sink->member(index, m_value);
    }

    static bool taken(Got v, Kind kind)
    {
        if (v == Got::Null)
            return true;
        switch (kind) {
        case Kind::Text:
            return v == Got::Text;
        case Kind::Whole:
            return v == Got::Whole;
        case Kind::Real:
            return v == Got::Whole || v == Got::Real;
        case Kind::Flag:
            return v == Got::Flag;
        }
        return false;
    }

    bool word(const char *rest)
    {
        for (; *rest; ++rest) {
            if (m_in.get() != *rest)
                return false;
        }
        return true;
    }

    Got value(std::string *text)
    {
        if (m_in.quote())
            return string(nullptr, nullptr, text) ? Got::Text : Got::Invalid;
        const int c = m_in.peek();
        if (c == '-' || (c >= '0' && c <= '9'))
            return number();
        m_in.take();
        if (c == 't') {
            m_value.flag = true;
            return word("rue") ? Got::Flag : Got::Invalid;
        }
        if (c == 'f') {
            m_value.flag = false;
            return word("alse") ? Got::Flag : Got::Invalid;
        }
        if (c == 'n')
            return word("ull") ? Got::Null : Got::Invalid;
        return Got::Invalid; // a list or an object is left to the reader
    }

    // After the opening quote. A member name goes to `name` (length -1 when
    // longer than any rule's, escapedName when written with an escape); a
    // value to `text` when asked for.
    bool string(char *name, int *nameLength, std::string *text)
    {
        if (nameLength)
            *nameLength = 0;
        for (;;) {
            // In the literal every quote of the text is escaped, so a run ends
            // at the string's end or at an escape of the text.
            const std::string_view run = m_in.plainRun();
            if (!run.empty()) {
                bool control = false;
                for (const char b : run)
                    control |= static_cast<unsigned char>(b) < 0x20;
                if (control)
                    return false;
                if (nameLength && *nameLength >= 0) {
                    if (*nameLength + qsizetype(run.size()) > 63) {
                        *nameLength = -1;
                    } else {
                        std::memcpy(name + *nameLength, run.data(), run.size());
                        *nameLength += int(run.size());
                    }
                }
                if (text)
                    text->append(run);
            }
            if (m_in.quote())
                return true;
            int c = m_in.get();
            if (c < 0x20)
                return false; // the end, a bad escape or a raw control character
            if (c == '\\') {
                switch (m_in.get()) {
                case '"':
                    c = '"';
                    break;
                case '\\':
                    c = '\\';
                    break;
                case '/':
                    c = '/';
                    break;
                case 'b':
                    c = '\b';
                    break;
                case 'f':
                    c = '\f';
                    break;
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'u': {
                    int code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int d = hexDigitValue(m_in.get());
                        if (d < 0)
                            return false;
                        code = code * 16 + d;
                    }
                    if (code >= 0xD800 && code <= 0xDFFF)
                        return false; // surrogates are left to the reader
                    if (nameLength)
                        *nameLength = escapedName;
                    if (text)
                        appendUtf8(*text, code);
                    continue;
                }
                default:
                    return false;
                }
                if (nameLength)
                    *nameLength = escapedName;
            }
            if (nameLength && *nameLength >= 0) {
                if (*nameLength == 63)
                    *nameLength = -1;
                else
                    name[(*nameLength)++] = char(c);
            }
            if (text)
                text->push_back(char(c));
        }
    }

    Got number()
    {
        char digits[48];
        int n = 0;
        const auto keep = [&](int c) {
            if (n < int(sizeof digits))
                digits[n] = char(c);
            ++n;
        };
        bool whole = true;
        if (m_in.peek() == '-')
            keep(m_in.get());
        const int first = m_in.get();
        if (first < '0' || first > '9')
            return Got::Invalid;
        keep(first);
        if (first != '0') {
            while (m_in.peek() >= '0' && m_in.peek() <= '9')
                keep(m_in.get());
        }
        const int integerDigits = n - (digits[0] == '-' ? 1 : 0);
        if (m_in.peek() == '.') {
            whole = false;
            keep(m_in.get());
            if (m_in.peek() < '0' || m_in.peek() > '9')
                return Got::Invalid;
            while (m_in.peek() >= '0' && m_in.peek() <= '9')
                keep(m_in.get());
        }
        if (m_in.peek() == 'e' || m_in.peek() == 'E') {
            whole = false;
            keep(m_in.get());
            if (m_in.peek() == '+' || m_in.peek() == '-')
                keep(m_in.get());
            if (m_in.peek() < '0' || m_in.peek() > '9')
                return Got::Invalid;
            while (m_in.peek() >= '0' && m_in.peek() <= '9')
                keep(m_in.get());
        }
        if (n > int(sizeof digits))
            return Got::Invalid; // a number that long is left to the reader
        if (whole && integerDigits <= 18) {
            if (m_sink) {
                // "-0" is the whole number 0, as the reader has it.
                const auto [end, error] = std::from_chars(digits, digits + n, m_value.whole);
                if (error != std::errc() || end != digits + n)
                    return Got::Invalid;
            }
            return Got::Whole;
        }
        // The reader refuses a number beyond the range of a double, and reads a
        // whole number beyond 64 bits as another kind: both are left to it.
        if (whole)
            return Got::Invalid;
        double real = 0.0;
        const auto [end, error] = std::from_chars(digits, digits + n, real);
        if (error != std::errc() || end != digits + n || !std::isfinite(real))
            return Got::Invalid;
        m_value.real = real;
        return Got::Real;
    }

    In m_in;
    std::span<const Rule> m_rules;
    bool m_onlyKnown;
    std::string_view m_indexed;
    QList<Element> *m_elements;
    const RecordFound *m_found;
    Sink *m_sink;
    Close *m_close;
    std::string m_text;
    std::string m_key; // the indexed member's text, for m_found
    Value m_value;
};

} // namespace

Result<Json> elementValue(const QList<QByteArray> &literal, const Place &element)
{
    // The element's bytes, quoted again, are a literal of its own.
    QByteArray quoted;
    quoted.reserve(element.literalLength + 2);
    quoted.append('"');
    qsizetype from = element.literalFrom;
    qsizetype length = element.literalLength;
    for (const QByteArray &piece : literal) {
        if (length == 0)
            break;
        if (from >= piece.size()) {
            from -= piece.size();
            continue;
        }
        const qsizetype n = std::min(length, piece.size() - from);
        quoted.append(piece.constData() + from, n);
        length -= n;
        from = 0;
    }
    quoted.append('"');
    const Result<Json> text = BoundedJson::parse(quoted);
    if (!text || !text->is_string())
        return Result<Json>::failure(QStringLiteral("a stored record cannot be read"));
    const std::string &utf8 = text->get_ref<const std::string &>();
    return BoundedJson::parse(utf8.data(), utf8.data() + utf8.size());
}

QList<StoreTextEdit::Replace> cutOut(const QList<ListCheck::Element> &elements, const std::vector<char> &taken)
{
    // A run of taken lines goes with the separator after it, or, at the end
    // of the list, with the one before it: no comma is left standing alone.
    QList<StoreTextEdit::Replace> cuts;
    const qsizetype n = elements.size();
    const auto endOf = [&elements](qsizetype i) { return elements.at(i).from + elements.at(i).length; };
    for (qsizetype i = 0; i < n;) {
        if (!taken[size_t(i)]) {
            ++i;
            continue;
        }
        qsizetype last = i;
        while (last + 1 < n && taken[size_t(last + 1)])
            ++last;
        StoreTextEdit::Replace cut;
        const auto literalEndOf = [&elements](qsizetype k) {
            return elements.at(k).literalFrom + elements.at(k).literalLength;
        };
        if (last + 1 < n) {
            cut.from = elements.at(i).from, cut.length = elements.at(last + 1).from - cut.from;
            cut.literalFrom = elements.at(i).literalFrom;
            cut.literalLength = elements.at(last + 1).literalFrom - cut.literalFrom;
        } else if (i > 0) {
            cut.from = endOf(i - 1), cut.length = endOf(last) - cut.from;
            cut.literalFrom = literalEndOf(i - 1), cut.literalLength = literalEndOf(last) - cut.literalFrom;
        } else {
            cut.from = elements.at(0).from, cut.length = endOf(last) - cut.from;
            cut.literalFrom = elements.at(0).literalFrom, cut.literalLength = literalEndOf(last) - cut.literalFrom;
        }
        cuts.append(cut);
        i = last + 1;
    }
    return cuts;
}

bool readable(const QList<QByteArray> &literal, std::span<const Rule> rules, bool onlyKnownMembers)
{
    return Checker(LiteralReader(literal), rules, onlyKnownMembers, nullptr, nullptr).run();
}

bool readableEach(const QList<QByteArray> &literal, std::span<const Rule> rules, const char *indexedMember,
                  const RecordFound &found)
{
    return Checker(LiteralReader(literal), rules, false, indexedMember, nullptr, nullptr, nullptr, &found).run();
}

bool decode(const QList<QByteArray> &literal, std::span<const Rule> rules, Sink &sink, QList<Element> *elements,
            Close *close)
{
    return Checker(LiteralReader(literal), rules, false, nullptr, elements, &sink, close).run();
}

std::optional<Layout> layoutOf(const QList<QByteArray> &literal, std::span<const Rule> rules, const char *indexedMember,
                               Sink *sink)
{
    Layout layout;
    if (!Checker(LiteralReader(literal), rules, true, indexedMember, &layout.elements, sink, &layout.close).run())
        return std::nullopt;
    return layout;
}

bool decodeText(QByteArrayView text, std::span<const Rule> rules, Sink &sink)
{
    return Checker(PlainReader(text), rules, false, nullptr, nullptr, &sink).run();
}

} // namespace ListCheck
