#include "core/shared_preferences/store_codec.h"

#include "core/utilities/bounded_json.h"
#include "core/utilities/process_memory.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

std::optional<StoreValue> scalarOf(const Json &v)
{
    switch (v.type()) {
    case Json::value_t::string: {
        const auto &s = v.get_ref<const std::string &>();
        return StoreValue(QString::fromUtf8(s.data(), qsizetype(s.size())));
    }
    case Json::value_t::number_integer:
        return StoreValue(qint64(v.get<std::int64_t>()));
    case Json::value_t::number_unsigned: {
        const auto u = v.get<std::uint64_t>();
        if (u <= std::uint64_t(std::numeric_limits<qint64>::max()))
            return StoreValue(qint64(u));
        return std::nullopt; // too large for a whole number: kept as it was written
    }
    case Json::value_t::number_float:
        return StoreValue(v.get<double>());
    case Json::value_t::boolean:
        return StoreValue(v.get<bool>());
    default:
        return std::nullopt;
    }
}

// Bytes of `whole` that share its storage: a long text cut in two is not copied.
QByteArray sharedSlice(const QByteArray &whole, qsizetype from, qsizetype n)
{
    QByteArray::DataPointer shared = const_cast<QByteArray &>(whole).data_ptr(); // one more reference
    if (!shared.d_ptr())
        return QByteArray(whole.constData() + from, n); // raw or static data: copied
    shared.ptr += from;
    shared.size = n;
    return QByteArray(std::move(shared));
}

QByteArray dumpRaw(const Json &v)
{
    const std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

void appendJsonString(QByteArray &out, const QByteArray &utf8)
{
    // Record lists are long texts full of quotes: measure the escaped size
    // first, then write straight into the buffer, without growing it.
    static const char hex[] = "0123456789abcdef";
    const auto *begin = reinterpret_cast<const unsigned char *>(utf8.constData());
    const auto *end = begin + utf8.size();
    qsizetype extra = 0;
    for (const unsigned char *p = begin; p != end; ++p) {
        const unsigned char c = *p;
        if (c >= 0x20) {
            extra += (c == '"' || c == '\\');
        } else {
            const bool shortForm = c == '\n' || c == '\r' || c == '\t' || c == '\b' || c == '\f';
            extra += shortForm ? 1 : 5;
        }
    }

    const qsizetype start = out.size();
    out.resize(start + utf8.size() + extra + 2);
    char *w = out.data() + start;
    *w++ = '"';
    if (extra == 0) {
        std::memcpy(w, begin, size_t(utf8.size()));
        w += utf8.size();
    } else {
        for (const unsigned char *p = begin; p != end; ++p) {
            const unsigned char c = *p;
            if (c >= 0x20 && c != '"' && c != '\\') {
                *w++ = char(c);
                continue;
            }
            *w++ = '\\';
            switch (c) {
            case '"':
                *w++ = '"';
                break;
            case '\\':
                *w++ = '\\';
                break;
            case '\n':
                *w++ = 'n';
                break;
            case '\r':
                *w++ = 'r';
                break;
            case '\t':
                *w++ = 't';
                break;
            case '\b':
                *w++ = 'b';
                break;
            case '\f':
                *w++ = 'f';
                break;
            default:
                *w++ = 'u';
                *w++ = '0';
                *w++ = '0';
                *w++ = hex[c >> 4];
                *w++ = hex[c & 0xF];
            }
        }
    }
    *w++ = '"';
    Q_ASSERT(w == out.data() + out.size());
}

QString textAsStored(const QString &text)
{
    // Only a leading mark or a lone surrogate (which UTF-8 cannot hold) reads
    // back otherwise; anything else is the same text, without a copy.
    bool same = !text.startsWith(QChar(0xFEFF));
    for (qsizetype i = 0; same && i < text.size(); ++i)
        same = !text.at(i).isSurrogate();
    return same ? text : QString::fromUtf8(text.toUtf8());
}

QByteArray encodeJsonReal(double value)
{
    // nlohmann writes the shortest round-trip form and adds ".0" to integral values.
    return dumpRaw(Json(value));
}

namespace {

std::atomic<quint64> lastGeneration{0};

// The character a two-byte escape `\e` stands for; -1 when `e` makes none.
int shortEscape(char e)
{
    switch (e) {
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case '"':
    case '\\':
    case '/':
        return e;
    default:
        return -1;
    }
}

// Appends the UTF-8 bytes that `literal[from, to)` stands for. The store
// writes every literal itself (appendJsonString), so escapes are short forms
// and \u00XX only; anything else fails.
bool appendUnescaped(QByteArray &out, const char *literal, qsizetype from, qsizetype to)
{
    // A text is never longer than its escaped form: the room is taken once
    // and written through a pointer, not a call per run between escapes.
    const qsizetype start = out.size();
    out.resize(start + (to - from));
    char *w = out.data() + start;
    const char *p = literal + from;
    const char *const end = literal + to;
    const auto done = [&](bool ok) {
        out.resize(w - out.constData());
        return ok;
    };
    while (p < end) {
        const auto *slash = static_cast<const char *>(std::memchr(p, '\\', size_t(end - p)));
        const char *runEnd = slash ? slash : end;
        std::memcpy(w, p, size_t(runEnd - p));
        w += runEnd - p;
        if (!slash)
            break;
        if (slash + 1 >= end)
            return done(false);
        if (slash[1] != 'u') {
            const int c = shortEscape(slash[1]);
            if (c < 0)
                return done(false);
            *w++ = char(c);
            p = slash + 2;
            continue;
        }
        if (slash + 6 > end)
            return done(false);
        bool ok = false;
        const uint code = QByteArray(slash + 2, 4).toUInt(&ok, 16);
        if (!ok || code >= 0x80)
            return done(false);
        *w++ = char(code);
        p = slash + 6;
    }
    return done(true);
}

// Moves `e` through `literal` until `u` bytes of its UTF-8 form lie behind
// it; false when the literal ends first.
bool advanceTo(const QByteArray &literal, qsizetype &e, qsizetype &u, qsizetype target)
{
    const char *data = literal.constData();
    const qsizetype end = literal.size() - 1; // the closing quote
    while (u < target) {
        if (e >= end)
            return false;
        const auto *slash = static_cast<const char *>(std::memchr(data + e, '\\', size_t(end - e)));
        const qsizetype run = (slash ? slash - data : end) - e;
        if (u + run >= target) {
            e += target - u;
            u = target;
            return true;
        }
        e += run;
        u += run;
        if (!slash)
            return false;
        e += data[e + 1] == 'u' ? 6 : 2;
        u += 1;
    }
    return true;
}

bool isTextBlank(int c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The characters at either end of the text a string literal holds, the
// literal kept in consecutive pieces, escapes undone. An append reads the
// ends of a list this way, over as many blanks as they hold: a window of
// bytes can start inside an escape and misread what it holds.
class LiteralEnds {
public:
    explicit LiteralEnds(const QList<QByteArray> &pieces) : m_pieces(pieces)
    {
        qsizetype at = 0;
        for (const QByteArray &piece : pieces) {
            m_starts.push_back(at);
            at += piece.size();
        }
        m_size = at;
    }

    qsizetype size() const { return m_size; }

    // The character of the text that starts at literal byte `pos`, and where
    // the next one starts; -1 at the closing quote or on a bad escape.
    int after(qsizetype pos, qsizetype *next) const
    {
        if (pos >= m_size - 1)
            return -1;
        const char c = at(pos);
        if (c != '\\') {
            *next = pos + 1;
            return static_cast<unsigned char>(c);
        }
        if (pos + 1 >= m_size - 1)
            return -1;
        const char e = at(pos + 1);
        if (e == 'u') {
            const int code = hexAt(pos + 2);
            *next = pos + 6;
            return code;
        }
        *next = pos + 2;
        return shortEscape(e);
    }

    // The character of the text that ends just before literal byte `pos`, and
    // where it starts; -1 at the opening quote or on a bad escape. A byte is
    // escaped when an odd run of backslashes stands before it.
    int before(qsizetype pos, qsizetype *start) const
    {
        if (pos <= 1)
            return -1;
        if (pos >= 7 && at(pos - 6) == '\\' && at(pos - 5) == 'u' && escapes(pos - 6)) {
            const int code = hexAt(pos - 4);
            if (code >= 0) {
                *start = pos - 6;
                return code;
            }
        }
        if (pos >= 3 && at(pos - 2) == '\\' && escapes(pos - 2)) {
            *start = pos - 2;
            return shortEscape(at(pos - 1));
        }
        *start = pos - 1;
        return static_cast<unsigned char>(at(pos - 1));
    }

    // The pieces with `bytes` put in before literal byte `pos`.
    QList<QByteArray> inserted(qsizetype pos, const QByteArray &bytes) const
    {
        QList<QByteArray> out;
        out.reserve(m_pieces.size() + 2);
        for (qsizetype i = 0; i < m_pieces.size(); ++i) {
            const QByteArray &piece = m_pieces.at(i);
            const qsizetype from = m_starts[size_t(i)];
            if (from + piece.size() <= pos) {
                out.append(piece);
            } else if (from >= pos) {
                if (from == pos)
                    out.append(bytes);
                out.append(piece);
            } else {
                out.append(sharedSlice(piece, 0, pos - from));
                out.append(bytes);
                out.append(sharedSlice(piece, pos - from, piece.size() - (pos - from)));
            }
        }
        return out;
    }

private:
    char at(qsizetype pos) const
    {
        const auto it = std::upper_bound(m_starts.cbegin(), m_starts.cend(), pos) - 1;
        const qsizetype i = it - m_starts.cbegin();
        return m_pieces.at(i).at(pos - *it);
    }

    // Whether the backslash at `pos` starts an escape: the run of backslashes
    // it ends pairs up from its first.
    bool escapes(qsizetype pos) const
    {
        qsizetype run = 0;
        while (pos - run >= 1 && at(pos - run) == '\\')
            ++run;
        return run % 2 == 1;
    }

    int hexAt(qsizetype pos) const
    {
        if (pos + 4 > m_size - 1)
            return -1;
        int code = 0;
        for (qsizetype i = pos; i < pos + 4; ++i) {
            const int d = hexDigitValue(at(i));
            if (d < 0)
                return -1;
            code = code * 16 + d;
        }
        return code;
    }

    const QList<QByteArray> &m_pieces;
    std::vector<qsizetype> m_starts;
    qsizetype m_size = 0;
};

} // namespace

namespace {

// Pieces under this size that lie side by side are merged; larger ones are
// kept as they are, shared, so that a few edits of a long text copy only what
// they change, and the pieces stay fewer than twice the text's size over it.
constexpr qsizetype smallPiece = 64 * 1024;

// A string literal in pieces with the replaces made at their literal
// positions; the bytes between them stay shared with the pieces given.
// Nothing when a replace lies outside the literal or before the one before.
std::optional<QList<QByteArray>> splicedLiteral(const QList<QByteArray> &literal,
                                                const QList<StoreTextEdit::Replace> &replaced)
{
    qsizetype size = 0;
    for (const QByteArray &piece : literal)
        size += piece.size();
    QList<QByteArray> out;
    out.reserve(literal.size() + 2 * replaced.size() + 1);
    const auto add = [&out](QByteArray piece) {
        if (piece.isEmpty())
            return;
        if (!out.isEmpty() && out.last().size() < smallPiece && piece.size() < smallPiece)
            out.last().append(piece);
        else
            out.append(std::move(piece));
    };
    qsizetype i = 0;     // the piece that holds `at`
    qsizetype start = 0; // where it starts
    const auto copyTo = [&](qsizetype at, qsizetype to) {
        while (at < to) {
            while (start + literal.at(i).size() <= at)
                start += literal.at(i++).size();
            const QByteArray &piece = literal.at(i);
            const qsizetype from = at - start;
            const qsizetype n = std::min(to, start + piece.size()) - at;
            add(from == 0 && n == piece.size() ? piece : sharedSlice(piece, from, n));
            at += n;
        }
    };
    qsizetype at = 0;
    for (const StoreTextEdit::Replace &r : replaced) {
        // Never the quotes.
        if (r.literalFrom < std::max<qsizetype>(at, 1) || r.literalLength < 0
            || r.literalFrom + r.literalLength > size - 1)
            return std::nullopt;
        copyTo(at, r.literalFrom);
        QByteArray escaped;
        appendJsonString(escaped, r.bytes);
        add(escaped.sliced(1, escaped.size() - 2));
        at = r.literalFrom + r.literalLength;
    }
    copyTo(at, size);
    return out;
}

// Appends leave a piece each before the closing one. The text as read stays
// one piece and is never copied again; the appended pieces behind it are
// merged while the one before the newest is no more than twice its size, so
// that they stay few (their sizes halve from the first on) and each appended
// byte is copied only a few times whatever the number of sales.
void mergeAppended(QList<QByteArray> &pieces)
{
    // pieces: `"name":`, the text as read, the appended ones, the closing piece.
    qsizetype last = pieces.size() - 2;
    while (last >= 3 && pieces.at(last - 1).size() <= 2 * pieces.at(last).size()) {
        QByteArray merged;
        merged.reserve(pieces.at(last - 1).size() + pieces.at(last).size());
        merged.append(pieces.at(last - 1));
        merged.append(pieces.at(last));
        pieces[last - 1] = std::move(merged);
        pieces.removeAt(last);
        --last;
    }
}

} // namespace

StoreDocument::StoreDocument(QByteArray prefix) : m_prefix(std::move(prefix)) {}

quint64 StoreDocument::newGeneration()
{
    return ++lastGeneration;
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Where the body of a string literal (what follows its opening quote) stops
// when the literal is exactly as appendJsonString() writes it: valid UTF-8,
// only the escapes it writes.
struct LiteralScan {
    enum Stop {
        Closed,
        Bad,
        Short
    } stop;
    // Closed: one past the closing quote; Short: the character the bytes end
    // in the middle of (or their end), from which the scan goes on.
    const unsigned char *at;
};

LiteralScan scanLiteralBody(const unsigned char *p, const unsigned char *const end)
{
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    const auto bad = [&p] { return LiteralScan{LiteralScan::Bad, p}; };
    const auto more = [&p] { return LiteralScan{LiteralScan::Short, p}; };
    while (p < end) {
        // Plain ASCII eight bytes at a time: no quote, backslash, control byte or high bit.
        while (end - p >= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            const quint64 high = w & 0x8080808080808080ULL;
            const quint64 control = (w - 0x2020202020202020ULL) & ~w & 0x8080808080808080ULL;
            const quint64 q = w ^ 0x2222222222222222ULL;
            const quint64 quote = (q - 0x0101010101010101ULL) & ~q & 0x8080808080808080ULL;
            const quint64 s = w ^ 0x5C5C5C5C5C5C5C5CULL;
            const quint64 slash = (s - 0x0101010101010101ULL) & ~s & 0x8080808080808080ULL;
            if (high | control | quote | slash)
                break;
            p += 8;
        }
        if (p >= end)
            return more();
        const unsigned char c = *p;
        if (c == '"')
            return LiteralScan{LiteralScan::Closed, p + 1};
        if (c < 0x20)
            return bad();
        if (c == '\\') {
            if (end - p < 2)
                return more();
            switch (p[1]) {
            case '"':
            case '\\':
            case 'n':
            case 'r':
            case 't':
            case 'b':
            case 'f':
                p += 2;
                continue;
            case 'u': {
                // Written only for the control bytes without a short form.
                static const char hex[] = "0123456789abcdef";
                if (end - p < 6)
                    return more();
                if (p[2] != '0' || p[3] != '0' || (p[4] != '0' && p[4] != '1'))
                    return bad();
                const char *digit = std::strchr(hex, p[5]);
                if (!p[5] || !digit)
                    return bad();
                const int code = (p[4] - '0') * 16 + int(digit - hex);
                if (code == '\n' || code == '\r' || code == '\t' || code == '\b' || code == '\f')
                    return bad();
                p += 6;
                continue;
            }
            default:
                return bad();
            }
        }
        if (c < 0x80) {
            ++p;
            continue;
        }
        // A well-formed UTF-8 sequence, as the JSON reader requires.
        qsizetype n = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return bad();
        }
        if (end - p <= n)
            return more();
        if (p[1] < low || p[1] > high)
            return bad();
        for (qsizetype i = 2; i <= n; ++i) {
            if (!continuation(p[i]))
                return bad();
        }
        p += n + 1;
    }
    return more();
}

bool isScalarByte(char c)
{
    // Only what a number, true, false or null is made of: anything else ends
    // the value and is then found out of place.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == 'E' || c == '+' || c == '-' || c == '.';
}

} // namespace

QByteArray StoreDocument::headOf(const QByteArray &name)
{
    QByteArray head;
    appendJsonString(head, name);
    head.append(':');
    return head;
}

StoreDocument::Member StoreDocument::textMember(QByteArray name, QByteArray literal)
{
    Member m;
    m.name = std::move(name);
    m.generation = newGeneration();
    m.text = true;
    m.encoded = literalPieces(std::move(literal));
    m.encoded.prepend(headOf(m.name));
    return m;
}

StoreDocument::Member StoreDocument::memberOf(QByteArray name, Json &value, const QByteArray &prefix)
{
    const bool own = name.startsWith(prefix);
    if (own && value.is_string()) {
        // Kept escaped as the store writes it; decoded only when read.
        std::string &text = value.get_ref<std::string &>();
        QByteArray literal;
        appendJsonString(literal, QByteArray::fromRawData(text.data(), qsizetype(text.size())));
        std::string().swap(text);
        return textMember(std::move(name), std::move(literal));
    }
    Member m;
    m.name = std::move(name);
    m.generation = newGeneration();
    if (own)
        m.value = scalarOf(value);
    if (!m.value) {
        // Not one of ours, or not a kind the store holds: keep its text as read.
        m.encoded = {headOf(m.name) + dumpRaw(value)};
    }
    return m;
}

void StoreScan::feed(QByteArrayView piece)
{
    // What was carried (a few bytes, as a rule) is finished with as few bytes
    // of the piece as it takes; the rest of the piece is read where it lies,
    // never copied behind the carry.
    while (!m_carry.isEmpty() && m_verdict == Verdict::Reading && !piece.isEmpty()) {
        const qsizetype carried = m_carry.size();
        const qsizetype more = std::min(piece.size(), std::max<qsizetype>(carried, 64));
        m_carry.append(piece.first(more));
        piece = piece.sliced(more);
        const qsizetype used = read(m_carry.constData(), m_carry.size(), false);
        m_offset += used;
        if (used < carried) {
            m_carry.remove(0, used);
            continue;
        }
        // Past the carry: what of the piece's head was not used is read again from the piece.
        const qsizetype unused = m_carry.size() - used;
        piece = QByteArrayView(piece.data() - unused, piece.size() + unused);
        m_carry.clear();
    }
    if (m_verdict != Verdict::Reading || !m_carry.isEmpty() || piece.isEmpty())
        return;
    const qsizetype used = read(piece.data(), piece.size(), false);
    m_offset += used;
    if (used < piece.size())
        m_carry = piece.sliced(used).toByteArray();
}

StoreScan::Verdict StoreScan::finish()
{
    if (m_verdict == Verdict::Reading) {
        read(m_carry.constData(), m_carry.size(), true);
        m_carry.clear();
    }
    return m_verdict;
}

qsizetype StoreScan::read(const char *data, qsizetype size, bool last)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < size && isBlank(data[i]))
            ++i;
    };
    for (;;) {
        if (m_verdict != Verdict::Reading)
            return size;
        const auto unsure = [this] { m_verdict = Verdict::Unsure; };
        // Between two tokens: everything is used, and the next piece goes on.
        const bool between = m_stage != Stage::Name && m_stage != Stage::Text;
        if (between) {
            skipBlanks();
            if (i == size) {
                if (last)
                    m_verdict = m_stage == Stage::End ? Verdict::Taken : Verdict::Unsure;
                return size;
            }
        }
        switch (m_stage) {
        case Stage::Open:
            if (data[i] != '{')
                return unsure(), size;
            ++i;
            m_stage = Stage::FirstMember;
            break;
        case Stage::FirstMember:
            if (data[i] == '}') {
                ++i;
                m_stage = Stage::End;
            } else {
                m_stage = Stage::Member;
            }
            break;
        case Stage::NextMember:
            if (data[i] == '}') {
                ++i;
                m_stage = Stage::End;
            } else if (data[i] == ',') {
                ++i;
                m_stage = Stage::Member;
            } else {
                unsure();
            }
            break;
        case Stage::Member:
            if (data[i] != '"')
                return unsure(), size;
            m_stage = Stage::Name;
            break;
        case Stage::Name: {
            const LiteralScan scan = scanLiteralBody(bytes + i + 1, bytes + size);
            if (scan.stop == LiteralScan::Short && !last)
                return i; // the name comes again whole
            if (scan.stop != LiteralScan::Closed)
                return unsure(), size;
            const qsizetype end = scan.at - bytes;
            m_name = QByteArray(data + i + 1, end - i - 2);
            if (m_name.contains('\\') || m_names.contains(m_name))
                return unsure(), size; // escaped or repeated names: the reader decides
            m_names.insert(m_name);
            i = end;
            m_stage = Stage::Colon;
            break;
        }
        case Stage::Colon:
            if (data[i] != ':')
                return unsure(), size;
            ++i;
            m_stage = Stage::Value;
            break;
        case Stage::Value: {
            if (data[i] == '"') {
                m_textFrom = m_offset + i;
                ++i;
                m_stage = Stage::Text;
                break;
            }
            if (data[i] == '{' || data[i] == '[')
                return unsure(), size; // nested values are the reader's
            qsizetype end = i;
            while (end < size && isScalarByte(data[end]))
                ++end;
            if (end == size && !last)
                return i; // the value comes again whole
            Result<Json> value = BoundedJson::parse(data + i, data + end);
            if (!value)
                return unsure(), size;
            if (m_sink)
                m_sink->other(std::move(m_name), *value);
            i = end;
            m_stage = Stage::NextMember;
            break;
        }
        case Stage::Text: {
            const LiteralScan scan = scanLiteralBody(bytes + i, bytes + size);
            if (scan.stop == LiteralScan::Short && !last)
                return scan.at - bytes;
            if (scan.stop != LiteralScan::Closed)
                return unsure(), size;
            i = scan.at - bytes;
            if (m_sink)
                m_sink->text(std::move(m_name), m_textFrom, m_offset + i);
            m_stage = Stage::NextMember;
            break;
        }
        case Stage::End:
            return unsure(), size; // anything but blanks after the object
        }
    }
}

// Builds the document from what the scan meets, its texts sharing the bytes.
struct StoreDocument::Builder : StoreScan::Sink {
    Builder(const QByteArray &bytes, StoreDocument &doc) : bytes(bytes), doc(doc) {}

    void text(QByteArray name, qsizetype from, qsizetype to) override
    {
        if (name.startsWith(doc.m_prefix)) {
            doc.m_members.push_back(textMember(std::move(name), sharedSlice(bytes, from, to - from)));
            return;
        }
        Result<Json> value = BoundedJson::parse(bytes.constData() + from, bytes.constData() + to);
        if (!value) {
            failed = true;
            return;
        }
        other(std::move(name), *value);
    }

    void other(QByteArray name, Json &value) override
    {
        doc.m_members.push_back(memberOf(std::move(name), value, doc.m_prefix));
    }

    const QByteArray &bytes;
    StoreDocument &doc;
    bool failed = false;
};

std::optional<StoreDocument> StoreDocument::parseAsWritten(const QByteArray &bytes, const QByteArray &prefix)
{
    // Such a text is taken as it stands, without a JSON tree or a second copy
    // of it; anything else, or anything unsure, is left to the reader.
    StoreDocument doc(prefix);
    Builder builder(bytes, doc);
    StoreScan scan(&builder);
    scan.feed(bytes);
    if (scan.finish() != StoreScan::Verdict::Taken || builder.failed)
        return std::nullopt;
    doc.rebuildIndex();
    doc.m_readFrom = bytes.constData();
    doc.m_readSize = bytes.size();
    return doc;
}

Result<StoreDocument> StoreDocument::parse(const QByteArray &bytes, const QByteArray &prefix)
{
    StoreDocument doc(prefix);
    if (bytes.isEmpty())
        return doc;
    if (std::optional<StoreDocument> written = parseAsWritten(bytes, prefix))
        return std::move(*written);

    // Members that are not the store's own are written back as they were read:
    // bounding their depth here keeps that write shallow too.
    Result<Json> parsed = BoundedJson::parse(bytes);
    if (!parsed)
        return Result<StoreDocument>::failure(QStringLiteral("the store file cannot be read: ") + parsed.error());
    Json &root = *parsed;
    if (!root.is_object())
        return Result<StoreDocument>::failure(QStringLiteral("the store file is not a JSON object"));

    doc.m_members.reserve(root.size());
    for (auto it = root.begin(); it != root.end(); ++it)
        doc.m_members.push_back(memberOf(QByteArray(it.key().data(), qsizetype(it.key().size())), it.value(), prefix));
    doc.rebuildIndex();
    return doc;
}

Status StoreDocument::check(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    StoreScan scan;
    scan.feed(bytes);
    if (scan.finish() == StoreScan::Verdict::Taken)
        return {};
    const Result<Json::value_t> kind = BoundedJson::check(bytes);
    if (!kind)
        return Status::failure(QStringLiteral("the store file cannot be read: ") + kind.error());
    if (*kind != Json::value_t::object)
        return Status::failure(QStringLiteral("the store file is not a JSON object"));
    return {};
}

QByteArray StoreDocument::fullName(const QString &key) const
{
    return m_prefix + key.toUtf8();
}

const StoreDocument::Member *StoreDocument::member(const QString &key) const
{
    const auto it = m_index.constFind(fullName(key));
    if (it == m_index.constEnd())
        return nullptr;
    return &m_members[size_t(*it)];
}

QList<QByteArray> StoreDocument::literalPieces(QByteArray literal)
{
    if (!literal.endsWith("]\""))
        return {literal};
    // Not chop(): a literal that shares the file's bytes would be copied.
    return {sharedSlice(literal, 0, literal.size() - 2), QByteArrayLiteral("]\"")};
}

QByteArray StoreDocument::literalOf(const Member &member)
{
    if (member.encoded.size() == 2)
        return member.encoded.at(1);
    QByteArray literal;
    for (qsizetype i = 1; i < member.encoded.size(); ++i)
        literal.append(member.encoded.at(i));
    return literal;
}

std::optional<QByteArray> StoreDocument::textBytes(const QString &key) const
{
    const Member *m = member(key);
    if (!m || !m->text)
        return std::nullopt;
    if (m->encoded.isEmpty()) {
        QByteArray bytes = std::get<QString>(*m->value).toUtf8();
        bytes.reserve(bytes.size() + paddedBytes);
        return bytes;
    }
    qsizetype size = 0;
    for (qsizetype i = 1; i < m->encoded.size(); ++i)
        size += m->encoded.at(i).size();
    QByteArray out;
    out.reserve(size + paddedBytes);
    for (qsizetype i = 1; i < m->encoded.size(); ++i) {
        const QByteArray &piece = m->encoded.at(i);
        const qsizetype from = i == 1 ? 1 : 0;
        const qsizetype to = i == m->encoded.size() - 1 ? piece.size() - 1 : piece.size();
        if (!appendUnescaped(out, piece.constData(), from, to))
            return std::nullopt;
    }
    return out;
}

std::optional<QList<QByteArray>> StoreDocument::literal(const QString &key) const
{
    const Member *m = member(key);
    if (!m || !m->text)
        return std::nullopt;
    if (m->encoded.isEmpty())
        return encodeMember(*m).sliced(1);
    return m->encoded.sliced(1);
}

std::optional<StoreValue> StoreDocument::value(const QString &key) const
{
    const Member *m = member(key);
    if (!m)
        return std::nullopt;
    if (m->value || !m->text)
        return m->value;
    const std::optional<QByteArray> bytes = textBytes(key);
    if (!bytes)
        return std::nullopt;
    return StoreValue(QString::fromUtf8(*bytes));
}

const StoreValue *StoreDocument::find(const QString &key) const
{
    const Member *m = member(key);
    if (!m)
        return nullptr;
    if (m->text && !m->value)
        m->value = value(key);
    return m->value ? &*m->value : nullptr;
}

quint64 StoreDocument::generation(const QString &key) const
{
    const Member *m = member(key);
    return m && m->text ? m->generation : 0;
}

void StoreDocument::set(const QString &key, StoreValue value)
{
    const QByteArray name = fullName(key);
    const bool text = std::holds_alternative<QString>(value);
    const auto it = m_index.constFind(name);
    if (it != m_index.constEnd()) {
        Member &m = m_members[size_t(*it)];
        m.value = std::move(value);
        m.text = text;
        m.encoded.clear();
        m.generation = newGeneration();
        releaseReadBytes();
        return;
    }
    m_index.insert(name, int(m_members.size()));
    m_members.push_back(Member{name, std::move(value), text, {}, newGeneration()});
}

void StoreDocument::setFirst(const QString &key, StoreValue value)
{
    set(key, std::move(value));
    const int at = m_index.value(fullName(key));
    if (at == 0)
        return;
    std::rotate(m_members.begin(), m_members.begin() + at, m_members.begin() + at + 1);
    rebuildIndex();
}

Status StoreDocument::edit(const QString &key, const StoreTextEdit &edit)
{
    const auto it = m_index.constFind(fullName(key));
    if (it == m_index.constEnd() || !m_members[size_t(*it)].text)
        return Status::failure(QStringLiteral("the key \"%1\" holds no text to edit").arg(key));
    Member &m = m_members[size_t(*it)];
    if (m.generation != edit.basedOn)
        return Status::failure(QStringLiteral("the text of \"%1\" changed before the edit").arg(key));
    if (m.encoded.isEmpty())
        m.encoded = encodeMember(m);
    QList<QByteArray> pieces = m.encoded;

    const bool placed = std::all_of(edit.replaced.cbegin(), edit.replaced.cend(),
                                    [](const StoreTextEdit::Replace &r) { return r.literalFrom >= 0; });
    if (!edit.replaced.isEmpty() && placed) {
        std::optional<QList<QByteArray>> literal = splicedLiteral(pieces.sliced(1), edit.replaced);
        if (!literal)
            return Status::failure(QStringLiteral("an edit of \"%1\" lies outside the text").arg(key));
        const QByteArray head = pieces.first();
        pieces = std::move(*literal);
        pieces.prepend(head);
    } else if (!edit.replaced.isEmpty()) {
        const QByteArray literal = literalOf(m);
        QByteArray out;
        out.reserve(literal.size() + 256);
        qsizetype e = 1;
        qsizetype u = 0;
        out.append('"');
        for (const StoreTextEdit::Replace &r : edit.replaced) {
            const qsizetype copyFrom = e;
            if (r.from < u || r.length < 0 || !advanceTo(literal, e, u, r.from))
                return Status::failure(QStringLiteral("an edit of \"%1\" lies outside the text").arg(key));
            out.append(literal.constData() + copyFrom, e - copyFrom);
            if (!advanceTo(literal, e, u, r.from + r.length))
                return Status::failure(QStringLiteral("an edit of \"%1\" lies outside the text").arg(key));
            QByteArray escaped;
            appendJsonString(escaped, r.bytes);
            out.append(escaped.constData() + 1, escaped.size() - 2);
        }
        out.append(literal.constData() + e, literal.size() - e);
        const QByteArray head = pieces.first();
        pieces = literalPieces(std::move(out));
        pieces.prepend(head);
    }

    if (!edit.appendedElements.isEmpty()) {
        const QByteArray &added = edit.appendedElements;
        if (added.size() < 2 || added.front() != '[' || added.back() != ']')
            return Status::failure(QStringLiteral("the elements for \"%1\" are not a JSON array").arg(key));
        // Whoever appends has read the text as a JSON array (the check, or
        // the list's reader): its ends are "[" and "]" with blanks around
        // them, which are kept. Whether anything stands between "[" and the
        // last "]" decides the comma.
        const QList<QByteArray> literal = pieces.sliced(1);
        const LiteralEnds ends(literal);
        const auto notArray = [&key] {
            return Status::failure(QStringLiteral("the text of \"%1\" is not a JSON array").arg(key));
        };
        qsizetype pos = 1;
        qsizetype next = 0;
        int c = ends.after(pos, &next);
        while (isTextBlank(c)) {
            pos = next;
            c = ends.after(pos, &next);
        }
        if (c != '[')
            return notArray();
        pos = ends.size() - 1;
        qsizetype start = 0;
        c = ends.before(pos, &start);
        while (isTextBlank(c)) {
            pos = start;
            c = ends.before(pos, &start);
        }
        if (c != ']')
            return notArray();
        const qsizetype close = start;
        pos = start;
        c = ends.before(pos, &start);
        while (isTextBlank(c)) {
            pos = start;
            c = ends.before(pos, &start);
        }
        if (c < 0)
            return notArray();
        const bool empty = c == '[';
        const bool emptyAdded = added.size() == 2;

        QByteArray escaped;
        appendJsonString(escaped, added.sliced(1, added.size() - 2));
        QByteArray piece;
        piece.reserve(escaped.size());
        if (!empty && !emptyAdded)
            piece.append(',');
        piece.append(escaped.constData() + 1, escaped.size() - 2);
        const QByteArray head = pieces.first();
        pieces = ends.inserted(close, piece);
        pieces.prepend(head);
        mergeAppended(pieces);
    }

    m.encoded = std::move(pieces);
    m.value.reset();
    m.generation = edit.result;
    releaseReadBytes();
    return {};
}

bool StoreDocument::remove(const QString &key)
{
    const auto it = m_index.constFind(fullName(key));
    if (it == m_index.constEnd() || !(m_members[size_t(*it)].value || m_members[size_t(*it)].text))
        return false;
    m_members.erase(m_members.begin() + *it);
    rebuildIndex();
    releaseReadBytes();
    return true;
}

void StoreDocument::releaseReadBytes()
{
    if (!m_readFrom)
        return;
    const auto fromRead = [this](const QByteArray &piece) {
        return std::less_equal<const char *>()(m_readFrom, piece.constData())
               && std::less<const char *>()(piece.constData(), m_readFrom + m_readSize);
    };
    qsizetype kept = 0;
    for (const Member &m : m_members) {
        for (const QByteArray &piece : m.encoded)
            kept += fromRead(piece) ? piece.size() : 0;
    }
    // Up to twice what is still used is held for it; copying on every edit
    // would cost more than it saves.
    if (2 * kept > m_readSize)
        return;
    for (Member &m : m_members) {
        for (QByteArray &piece : m.encoded) {
            if (fromRead(piece)) {
                QByteArray copy(piece.constData(), piece.size());
                ProcessMemory::release(piece);
                piece = std::move(copy);
            }
        }
    }
    m_readFrom = nullptr;
    m_readSize = 0;
}

void StoreDocument::clear()
{
    for (Member &m : m_members) {
        if (m.value) {
            if (QString *text = std::get_if<QString>(&*m.value))
                ProcessMemory::release(*text);
        }
        for (QByteArray &piece : m.encoded)
            ProcessMemory::release(piece);
    }
    m_members.clear();
    m_index.clear();
    m_readFrom = nullptr;
    m_readSize = 0;
}

void StoreDocument::rebuildIndex()
{
    m_index.clear();
    m_index.reserve(qsizetype(m_members.size()));
    for (size_t i = 0; i < m_members.size(); ++i)
        m_index.insert(m_members[i].name, int(i));
}

QList<QByteArray> StoreDocument::encodeMember(const Member &member)
{
    QByteArray out = headOf(member.name);
    if (member.text) {
        QByteArray literal;
        appendJsonString(literal, std::get<QString>(*member.value).toUtf8());
        QList<QByteArray> pieces = literalPieces(std::move(literal));
        pieces.prepend(out);
        return pieces;
    }
    std::visit(
        [&out](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                appendJsonString(out, v.toUtf8());
            else if constexpr (std::is_same_v<T, qint64>)
                out.append(QByteArray::number(v));
            else if constexpr (std::is_same_v<T, double>)
                out.append(encodeJsonReal(v));
            else
                out.append(v ? "true" : "false");
        },
        *member.value);
    return {out};
}

QList<QByteArray> StoreDocument::encode()
{
    QList<QByteArray> pieces;
    pieces.reserve(qsizetype(m_members.size()) * 2 + 1);
    pieces.append(QByteArrayLiteral("{"));
    bool first = true;
    for (Member &m : m_members) {
        if (m.encoded.isEmpty())
            m.encoded = encodeMember(m);
        if (!first)
            pieces.append(QByteArrayLiteral(","));
        pieces.append(m.encoded);
        first = false;
    }
    pieces.append(QByteArrayLiteral("}"));
    return pieces;
}

QByteArray StoreDocument::encodeJoined()
{
    QByteArray out;
    for (const QByteArray &piece : encode())
        out.append(piece);
    return out;
}
