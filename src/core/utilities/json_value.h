#pragma once

// The JSON value type without the parser: most files only pass a value by
// reference, and the full library costs every file that includes it seconds
// of compiling. Files that build, read or parse a value include bounded_json.h.
#include <nlohmann/json_fwd.hpp>

// Objects keep their members in insertion order, so a record writes its keys
// in the order its readers and the stored files expect.
using Json = nlohmann::ordered_json;
