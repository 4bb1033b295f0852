/*
 * Converts QString to and from UTF-8 std::string, writes and parses JSON text, and unpacks a store
 * literal. It also reads a stored record's members by strict kinds through a chainable
 * JsonRecordReader. The reader keeps its first error, and finish turns that error or the built
 * record into a Result.
 */
#include "core/models/json_support.h"
#include "core/utilities/bounded_json.h"

#include <limits>

std::string toUtf8String(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // The explicit size keeps embedded NUL bytes that a C-string constructor would cut off.
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QString fromUtf8String(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString encodeJsonText(const Json &value)
{
    // An indent of -1 gives compact output; the replace handler writes invalid UTF-8 as U+FFFD
    // instead of throwing.
    return fromUtf8String(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

Result<Json> decodeJsonText(const QString &text)
{
    Result<Json> parsed = BoundedJson::parse(text.toUtf8());
    if (!parsed)
        return Result<Json>::failure(QStringLiteral("the stored text cannot be read: %1").arg(parsed.error()));
    return parsed;
}

Result<QByteArray> literalText(const QList<QByteArray> &literal)
{
    // The pieces are joined back into one literal, quotes included, and parsed as a single JSON
    // string; any other value fails. Example: pieces "\"[{" and "}]\"" give the bytes [{}].
    const Result<Json> parsed = BoundedJson::parse(literal.join());
    if (!parsed || !parsed->is_string())
        return Result<QByteArray>::failure(QStringLiteral("the stored text is not a JSON string"));
    const std::string &text = parsed->get_ref<const std::string &>();
    return QByteArray(text.data(), qsizetype(text.size()));
}

// A non-object fails the reader from the start, and every later read then does nothing.
JsonRecordReader::JsonRecordReader(const Json &object) : m_object(object)
{
    if (!m_object.is_object())
        m_error = QStringLiteral("the record is not a JSON object");
}

const Json *JsonRecordReader::member(const char *key)
{
    if (m_error)
        return nullptr;
    const auto it = m_object.find(key);
    // A null member counts as absent, so the field keeps its default.
    if (it == m_object.end() || it->is_null())
        return nullptr;
    return &*it;
}

void JsonRecordReader::fail(const char *key, const char *expected)
{
    if (!m_error)
        m_error = QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected));
}

JsonRecordReader &JsonRecordReader::text(const char *key, QString &field)
{
    if (const Json *value = member(key)) {
        if (value->is_string())
            field = fromUtf8String(value->get_ref<const std::string &>());
        else
            fail(key, "a text");
    }
    return *this;
}

JsonRecordReader &JsonRecordReader::whole(const char *key, qint64 &field)
{
    if (const Json *value = member(key)) {
        // Example: 18446744073709551615 exceeds qint64 and fails, -5 reads as a signed integer,
        // and 3.0 is not an integer, so it fails as "a whole number".
        if (value->is_number_unsigned()) {
            const auto number = value->get<std::uint64_t>();
            if (number <= std::uint64_t(std::numeric_limits<qint64>::max()))
                field = qint64(number);
            else
                fail(key, "a whole number that fits in 64 bits");
        } else if (value->is_number_integer()) {
            field = value->get<std::int64_t>();
        } else {
            fail(key, "a whole number");
        }
    }
    return *this;
}

JsonRecordReader &JsonRecordReader::required(const char *key)
{
    // A null member is missing here too.
    if (!m_error && !member(key))
        fail(key, "present");
    return *this;
}

JsonRecordReader &JsonRecordReader::real(const char *key, double &field)
{
    if (const Json *value = member(key)) {
        // Integers are accepted and converted to double; those beyond 2^53 may lose precision.
        if (value->is_number())
            field = value->get<double>();
        else
            fail(key, "a number");
    }
    return *this;
}

JsonRecordReader &JsonRecordReader::flag(const char *key, bool &field)
{
    if (const Json *value = member(key)) {
        // Only JSON booleans are accepted: 0, 1 or "true" fail.
        if (value->is_boolean())
            field = value->get<bool>();
        else
            fail(key, "true or false");
    }
    return *this;
}
