#include "core/utilities/bounded_json.h"

namespace {

struct TooDeep {};

} // namespace

Result<Json> BoundedJson::parse(const char *begin, const char *end)
{
    // `depth` counts the containers around the one that starts, so the
    // outermost one is at 0.
    const Json::parser_callback_t limit = [](int depth, Json::parse_event_t event, Json &) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
            && depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(begin, end, limit);
    } catch (const TooDeep &) {
        return Result<Json>::failure(QStringLiteral("the JSON text is nested deeper than %1 levels").arg(maxDepth));
    } catch (const Json::parse_error &e) {
        return Result<Json>::failure(QStringLiteral("the text is not valid JSON (byte %1)").arg(qulonglong(e.byte)));
    } catch (const Json::exception &) {
        // A number beyond the range of a double is the only other fault of the parser.
        return Result<Json>::failure(QStringLiteral("the JSON text holds a number out of range"));
    }
}

Result<Json> BoundedJson::parse(const QByteArray &bytes)
{
    return parse(bytes.constBegin(), bytes.constEnd());
}
