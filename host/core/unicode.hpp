// Character properties from the Unicode Character Database, the same on every platform and in
// every locale (tables generated at build time from Debian's unicode-data).
#pragma once

namespace quorix::host {

/// The simple lower-case mapping, as JavaScript's toLowerCase maps a character on its own (every
/// character with a mapping, letters and others such as "Ⅻ" or "Ⓐ"); the character itself when
/// it has none.
char32_t simple_lowercase(char32_t c);

/// A letter with case: upper-case, lower-case or title-case (categories Lu, Ll, Lt).
bool is_cased_letter(char32_t c);

/// White space: tab, line feed, form feed, carriage return, and every Unicode space, line and
/// paragraph separator (categories Zs, Zl, Zp).
bool is_white_space(char32_t c);

}  // namespace quorix::host
