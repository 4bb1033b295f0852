#include "core/utilities/bounded_json.h"

#include <cstring>
#include <optional>

namespace {

// nlohmann's own DOM builder, with the depth counted as containers open: one
// level too many stops the parse on the spot. (Its callback parser could count
// too, but builds the same values several times slower.)
// The depth count and the fault, shared by the builder and the check.
class Bounds {
public:
    QString fault() const { return m_fault; }

protected:
    bool enter()
    {
        if (++m_depth <= BoundedJson::maxDepth)
            return true;
        m_fault = QStringLiteral("the JSON text is nested deeper than %1 levels").arg(BoundedJson::maxDepth);
        return false;
    }
    void leave() { --m_depth; }
    int depth() const { return m_depth; }

    template <class Exception>
    void fail(std::size_t position, const Exception &ex)
    {
        // 406 is a number beyond the range of a double; every other fault is
        // text that is not JSON. Only the position is kept: the file may hold
        // a user record.
        m_fault = ex.id == 406 ? QStringLiteral("the JSON text holds a number out of range")
                               : QStringLiteral("the text is not valid JSON (byte %1)").arg(qulonglong(position));
    }

private:
    int m_depth = 0;
    QString m_fault;
};

class BoundedDomBuilder : public nlohmann::detail::json_sax_dom_parser<Json>, public Bounds {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    explicit BoundedDomBuilder(Json &root) : Base(root, /*allow_exceptions_=*/false) {}

    bool start_object(std::size_t elements) { return enter() && Base::start_object(elements); }
    bool start_array(std::size_t elements) { return enter() && Base::start_array(elements); }
    bool end_object()
    {
        leave();
        return Base::end_object();
    }
    bool end_array()
    {
        leave();
        return Base::end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string &token, const Exception &ex)
    {
        fail(position, ex);
        return Base::parse_error(position, token, ex);
    }
};

// The same reading with every value dropped as it comes; only the kind of
// the outermost one is kept.
class BoundedCheck : public Bounds {
public:
    Json::value_t outermost = Json::value_t::discarded;

    bool null() { return seen(Json::value_t::null); }
    bool boolean(bool) { return seen(Json::value_t::boolean); }
    bool number_integer(Json::number_integer_t) { return seen(Json::value_t::number_integer); }
    bool number_unsigned(Json::number_unsigned_t) { return seen(Json::value_t::number_unsigned); }
    bool number_float(Json::number_float_t, const Json::string_t &) { return seen(Json::value_t::number_float); }
    bool string(Json::string_t &) { return seen(Json::value_t::string); }
    bool binary(Json::binary_t &) { return seen(Json::value_t::binary); }
    bool key(Json::string_t &) { return true; }
    bool start_object(std::size_t) { return seen(Json::value_t::object) && enter(); }
    bool start_array(std::size_t) { return seen(Json::value_t::array) && enter(); }
    bool end_object()
    {
        leave();
        return true;
    }
    bool end_array()
    {
        leave();
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string &, const Exception &ex)
    {
        fail(position, ex);
        return false;
    }

private:
    bool seen(Json::value_t kind)
    {
        if (depth() == 0 && outermost == Json::value_t::discarded)
            outermost = kind;
        return true;
    }
};

// nlohmann reads a NUL byte as the end of the input, so "{}\0<more>" would
// read as "{}" and what follows would be lost at the next write. JSON has no
// place for a raw NUL (inside a string it must be escaped): any is a fault.
std::optional<QString> nulFault(const char *begin, const char *end)
{
    const void *nul = std::memchr(begin, 0, size_t(end - begin));
    if (!nul)
        return std::nullopt;
    return QStringLiteral("the text is not valid JSON (byte %1)")
        .arg(qulonglong(static_cast<const char *>(nul) - begin + 1));
}

} // namespace

Result<Json> BoundedJson::parse(const char *begin, const char *end)
{
    if (const std::optional<QString> fault = nulFault(begin, end))
        return Result<Json>::failure(*fault);
    Json root;
    BoundedDomBuilder builder(root);
    if (!Json::sax_parse(begin, end, &builder) || !builder.fault().isEmpty())
        return Result<Json>::failure(builder.fault().isEmpty() ? QStringLiteral("the text is not valid JSON")
                                                               : builder.fault());
    return root;
}

Result<Json> BoundedJson::parse(const QByteArray &bytes)
{
    return parse(bytes.constBegin(), bytes.constEnd());
}

Result<Json::value_t> BoundedJson::check(const char *begin, const char *end)
{
    if (const std::optional<QString> fault = nulFault(begin, end))
        return Result<Json::value_t>::failure(*fault);
    BoundedCheck check;
    if (!Json::sax_parse(begin, end, &check) || !check.fault().isEmpty())
        return Result<Json::value_t>::failure(check.fault().isEmpty() ? QStringLiteral("the text is not valid JSON")
                                                                      : check.fault());
    return check.outermost;
}

Result<Json::value_t> BoundedJson::check(const QByteArray &bytes)
{
    return check(bytes.constBegin(), bytes.constEnd());
}
