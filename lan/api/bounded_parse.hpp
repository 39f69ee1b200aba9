// Parsing a request body within a memory budget. JSON grows in memory: a 4 MiB array of zeros
// becomes some 64 MiB of values, so the budget is on the memory, not on the text.
#pragma once

#include <cstddef>
#include <string_view>

#include "state/json_fields.hpp"

namespace quorix::lan::api {

/// The body as a JSON object, parsed with at most `max_bytes` of memory for the values and the
/// parser's own stack together. Anything else (invalid JSON, an array, a document that would
/// need more memory) is an empty object, as an invalid body always was.
json::object parse_body_within(std::string_view body, std::size_t max_bytes);

}  // namespace quorix::lan::api
