/*
 * Decodes single characters from strict UTF-8, encodes code points back to UTF-8, and repairs byte
 * strings into valid UTF-8. to_valid_utf8 walks the input with decode_utf8, copying each valid
 * sequence byte for byte and writing U+FFFD for each byte where no valid sequence starts, or where
 * a NUL is. utf8_sequence_length looks only at the lead byte and checks no continuation bytes.
 */
#include "core/utf8.hpp"

namespace quorix::host {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::size_t utf8_sequence_length(unsigned char lead) {
  // ASCII and continuation bytes (0x80 to 0xBF) count as one byte, as do 0xF8 and above.
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  return 1;
}

std::optional<DecodedChar> decode_utf8(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return DecodedChar{lead, 1};
  std::size_t length;
  char32_t c;
  char32_t minimum;
  // 0xC0 and 0xC1 fall to the final branch because they could only begin overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1Fu, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0Fu, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07u, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    // Example: E2 82 AC starts with c = 0x2, becomes 0x82 after the second byte, then 0x20AC after
    // the third.
    c = (c << 6) | (b & 0x3Fu);
  }
  // The per-length minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return DecodedChar{c, length};
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto c = decode_utf8(bytes);
    // A NUL is replaced too: the text may end up in a C string (a path, a header).
    if (c && c->code_point != 0) {
      out.append(bytes.substr(0, c->length));
      bytes.remove_prefix(c->length);
    } else {
      // One replacement per byte where the text breaks off, then read on from the next byte.
      out.append(kReplacement);
      // Skipping a single byte keeps the following bytes readable: E2 82 followed by 'A' gives two
      // replacements, then 'A'.
      bytes.remove_prefix(1);
    }
  }
  return out;
}

}  // namespace quorix::host
