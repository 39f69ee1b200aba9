// UTF-8 helpers shared by the host and the LAN server.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorix::host {

/// The text with every byte where valid UTF-8 breaks off (a NUL byte included) replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

/// A code point read from UTF-8 and the number of bytes it took.
struct DecodedChar {
  char32_t code_point;
  std::size_t length;
};

/// The character at the start of `text` under strict UTF-8 (no overlong forms, surrogates or values
/// past U+10FFFF); nullopt when the bytes there are not one, or `text` is empty.
std::optional<DecodedChar> decode_utf8(std::string_view text);

/// The bytes a sequence starting with this lead byte takes (1 for a byte that leads none).
std::size_t utf8_sequence_length(unsigned char lead);

/// Appends the code point's UTF-8 bytes.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace quorix::host
