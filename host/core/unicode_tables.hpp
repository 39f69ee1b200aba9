// The tables generated at build time from the Unicode Character Database (see core/unicode.hpp).
#pragma once

#include <cstddef>

namespace quorix::host::unicode_tables {

struct CodeMapping {
  char32_t from, to;
};
struct CodeRange {
  char32_t first, last;
};

extern const CodeMapping kLowercase[];  // sorted by `from`
extern const std::size_t kLowercaseCount;
extern const CodeRange kCasedLetters[];  // Lu, Ll, Lt; sorted, disjoint
extern const std::size_t kCasedLettersCount;
extern const CodeRange kSeparators[];  // Zs, Zl, Zp
extern const std::size_t kSeparatorsCount;

}  // namespace quorix::host::unicode_tables
