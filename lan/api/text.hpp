// Text rules of the LAN API: Unicode trimming and lower-casing of identifiers, secret
// comparison in constant time, and instants as ISO-8601 UTC text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorix::lan::api {

/// White space (Unicode, and U+FEFF) removed at both ends of valid UTF-8 text.
std::string_view trim_unicode(std::string_view text);

/// Full Unicode lower-casing of valid UTF-8 text (not case folding: "ß" stays "ß").
std::string lower_unicode(std::string_view text);

/// The identifier as the server compares it: trimmed, then lower-cased.
std::string normalised_identifier(std::string_view text);

/// The first `count` characters (code points) of valid UTF-8 text.
std::string first_characters(std::string_view text, std::size_t count);

/// Equal lengths, then every byte compared without stopping at the first difference.
bool secrets_equal(std::string_view a, std::string_view b);

/// "2025-03-07T09:05:02.041Z" for milliseconds since 1970-01-01 UTC.
std::string iso_time_text(std::int64_t ms);

}  // namespace quorix::lan::api
