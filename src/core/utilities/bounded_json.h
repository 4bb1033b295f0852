#pragma once

#include "core/utilities/json_value.h"
#include "core/utilities/result.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

// The one JSON reader for what Tindrel reads from disk: the store file, its
// backup copies and the record lists inside them. Whatever the bytes hold, it
// neither throws nor recurses: text that is not JSON, a number beyond the
// range of a double and nesting deeper than maxDepth all come back as a
// failure, which callers treat as "cannot be read".
namespace BoundedJson {

// The deepest nesting of arrays and objects that is read. Tindrel writes two
// levels at most (a list of records); 64 leaves room for members that other
// programs put into the file, and keeps every later walk over a value (writing
// it back, freeing it) shallow. Checked while parsing, so a deeper text is
// refused before anything recurses over it.
inline constexpr int maxDepth = 64;

// Only the position of a fault is given, never the text around it: the file
// may hold a user record.
Result<Json> parse(const char *begin, const char *end);
Result<Json> parse(const QByteArray &bytes);

// Whether parse() would read the text, and the kind of its outermost value,
// with nothing built: for checking a large file that is not kept.
Result<Json::value_t> check(const char *begin, const char *end);
Result<Json::value_t> check(const QByteArray &bytes);

} // namespace BoundedJson
