// UTF-8 reading and the Unicode tables the server compares identifiers with: the same results as
// the interface's JavaScript (trim, then toLowerCase) on every platform and in every locale.
#include <gtest/gtest.h>

#include <string>

#include "api/text.hpp"
#include "core/unicode.hpp"
#include "core/utf8.hpp"

using namespace quorix;

TEST(Utf8, DecodesStrictUtf8Only) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<char32_t> code_point;
    std::size_t length;
  } const cases[] = {
      {"ascii", "A", U'A', 1},
      {"two bytes", "\xC3\xA9", U'é', 2},
      {"three bytes", "\xE2\x82\xAC", U'€', 3},
      {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"overlong slash", "\xC0\xAF", std::nullopt, 0},
      {"overlong three bytes", "\xE0\x80\xAF", std::nullopt, 0},
      {"surrogate", "\xED\xA0\x80", std::nullopt, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, 0},
      {"cut short", "\xE2\x82", std::nullopt, 0},
      {"lone continuation", "\x80", std::nullopt, 0},
      {"empty", "", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const auto got = host::decode_utf8(c.bytes);
    ASSERT_EQ(got.has_value(), c.code_point.has_value()) << c.name;
    if (got) {
      EXPECT_EQ(got->code_point, *c.code_point) << c.name;
      EXPECT_EQ(got->length, c.length) << c.name;
      std::string encoded;
      host::append_utf8(encoded, got->code_point);
      EXPECT_EQ(encoded, c.bytes) << c.name;
    }
  }
}

TEST(Utf8, ReplacesEachByteWhereTheTextBreaksOff) {
  const std::pair<std::string, std::string> cases[] = {
      {"Relevé", "Relevé"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"\xE2\x82" "A", "\xEF\xBF\xBD\xEF\xBF\xBD" "A"},  // a sequence cut short: one per byte
      {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},       // a NUL never reaches a C string
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(host::to_valid_utf8(in), out) << in;
}

TEST(UnicodeTables, LowerCaseAsJavaScriptDoes) {
  // Expected values are those of JavaScript's "…".toLowerCase().
  const std::pair<const char*, const char*> cases[] = {
      {"AWA", "awa"},
      {"ÉLODIE", "élodie"},
      {"ÇA VA", "ça va"},
      {"ΑΘΗΝΑ", "αθηνα"},
      {"ΟΔΟΣ", "οδος"},         // final sigma
      {"ΣΑ", "σα"},             // not final
      {"МОСКВА", "москва"},
      {"İSTANBUL", "i̇stanbul"},  // i and a combining dot above
      {"ǅ", "ǆ"},               // title case letter
      {"Ⅻ", "ⅻ"},               // a number with case (not a letter)
      {"Ⓐ", "ⓐ"},               // a symbol with case
      {"ß", "ß"},               // lower-casing, not case folding
      {"ǈ1", "ǉ1"},
      {"𐐀", "𐐨"},              // outside the first plane
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(lan::api::lower_unicode(in), out) << in;
  EXPECT_TRUE(host::is_cased_letter(U'é'));
  EXPECT_TRUE(host::is_cased_letter(U'ǅ'));
  EXPECT_FALSE(host::is_cased_letter(U'1'));
  EXPECT_FALSE(host::is_cased_letter(U'中'));
}

TEST(UnicodeTables, TrimsWhatJavaScriptTrims) {
  const std::pair<const char*, const char*> cases[] = {
      {" \t\n\r\f\v awa \v", "awa"},
      {"\xC2\xA0" "awa" "\xE3\x80\x80", "awa"},        // no-break space, ideographic space
      {"\xE2\x80\xA8" "awa" "\xE2\x80\xA9", "awa"},    // line and paragraph separators
      {"\xEF\xBB\xBF" "awa", "awa"},                   // byte-order mark
      {"\xE2\x80\x8B" "awa", "\xE2\x80\x8B" "awa"},    // zero-width space is no white space
      {"\xC2\x85" "awa", "\xC2\x85" "awa"},            // nor is the next-line control
      {"a b", "a b"},
      {"   ", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(std::string(lan::api::trim_unicode(in)), out) << in;
}
