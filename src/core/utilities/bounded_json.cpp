#include "core/utilities/bounded_json.h"

namespace {

// nlohmann's own DOM builder, with the depth counted as containers open: one
// level too many stops the parse on the spot. (Its callback parser could count
// too, but builds the same values several times slower.)
class BoundedDomBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    explicit BoundedDomBuilder(Json &root) : Base(root, /*allow_exceptions_=*/false) {}

    bool start_object(std::size_t elements) { return enter() && Base::start_object(elements); }
    bool start_array(std::size_t elements) { return enter() && Base::start_array(elements); }
    bool end_object()
    {
        --m_depth;
        return Base::end_object();
    }
    bool end_array()
    {
        --m_depth;
        return Base::end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string &token, const Exception &ex)
    {
        // 406 is a number beyond the range of a double; every other fault is
        // text that is not JSON. Only the position is kept: the file may hold
        // a user record.
        m_fault = ex.id == 406 ? QStringLiteral("the JSON text holds a number out of range")
                               : QStringLiteral("the text is not valid JSON (byte %1)").arg(qulonglong(position));
        return Base::parse_error(position, token, ex);
    }

    QString fault() const { return m_fault; }

private:
    bool enter()
    {
        if (++m_depth <= BoundedJson::maxDepth)
            return true;
        m_fault = QStringLiteral("the JSON text is nested deeper than %1 levels").arg(BoundedJson::maxDepth);
        return false;
    }

    int m_depth = 0;
    QString m_fault;
};

} // namespace

Result<Json> BoundedJson::parse(const char *begin, const char *end)
{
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
