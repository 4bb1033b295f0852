#include "core/shared_preferences/store_codec.h"

#include "core/utilities/bounded_json.h"

#include <cmath>
#include <cstring>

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

QByteArray encodeJsonReal(double value)
{
    // nlohmann writes the shortest round-trip form and adds ".0" to integral values.
    return dumpRaw(Json(value));
}

StoreDocument::StoreDocument(QByteArray prefix) : m_prefix(std::move(prefix)) {}

Result<StoreDocument> StoreDocument::parse(const QByteArray &bytes, const QByteArray &prefix)
{
    StoreDocument doc(prefix);
    if (bytes.isEmpty())
        return doc;

    // Members that are not the store's own are written back as they were read:
    // bounding their depth here keeps that write shallow too.
    const Result<Json> parsed = BoundedJson::parse(bytes);
    if (!parsed)
        return Result<StoreDocument>::failure(QStringLiteral("the store file cannot be read: ") + parsed.error());
    const Json &root = *parsed;
    if (!root.is_object())
        return Result<StoreDocument>::failure(QStringLiteral("the store file is not a JSON object"));

    doc.m_members.reserve(root.size());
    for (auto it = root.begin(); it != root.end(); ++it) {
        Member m;
        m.name = QByteArray(it.key().data(), qsizetype(it.key().size()));
        if (m.name.startsWith(prefix))
            m.value = scalarOf(it.value());
        if (!m.value) {
            // Not one of ours, or not a kind the store holds: keep its text as read.
            appendJsonString(m.encoded, m.name);
            m.encoded.append(':');
            m.encoded.append(dumpRaw(it.value()));
        }
        doc.m_members.push_back(std::move(m));
    }
    doc.rebuildIndex();
    return doc;
}

QByteArray StoreDocument::fullName(const QString &key) const
{
    return m_prefix + key.toUtf8();
}

const StoreValue *StoreDocument::find(const QString &key) const
{
    const auto it = m_index.constFind(fullName(key));
    if (it == m_index.constEnd())
        return nullptr;
    const Member &m = m_members[size_t(*it)];
    return m.value ? &*m.value : nullptr;
}

void StoreDocument::set(const QString &key, StoreValue value)
{
    const QByteArray name = fullName(key);
    const auto it = m_index.constFind(name);
    if (it != m_index.constEnd()) {
        Member &m = m_members[size_t(*it)];
        m.value = std::move(value);
        m.encoded.clear();
        return;
    }
    m_index.insert(name, int(m_members.size()));
    m_members.push_back(Member{name, std::move(value), {}});
}

bool StoreDocument::remove(const QString &key)
{
    const auto it = m_index.constFind(fullName(key));
    if (it == m_index.constEnd() || !m_members[size_t(*it)].value)
        return false;
    m_members.erase(m_members.begin() + *it);
    rebuildIndex();
    return true;
}

void StoreDocument::rebuildIndex()
{
    m_index.clear();
    m_index.reserve(qsizetype(m_members.size()));
    for (size_t i = 0; i < m_members.size(); ++i)
        m_index.insert(m_members[i].name, int(i));
}

QByteArray StoreDocument::encodeMember(const Member &member)
{
    QByteArray out;
    appendJsonString(out, member.name);
    out.append(':');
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
    return out;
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
