// The generated Unicode tables against GLib's over every code point, on Linux where GLib is at
// hand: the tables must miss no letter or separator the Unicode data gives.
#include <glib.h>
#include <gtest/gtest.h>

#include "core/unicode.hpp"

using namespace quorix::host;

TEST(UnicodeTablesAgainstGlib, CasedLettersSeparatorsAndLetterLowerCaseAgree) {
  int compared = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const auto g = static_cast<gunichar>(c);
    const bool cased = g_unichar_isupper(g) || g_unichar_islower(g) || g_unichar_istitle(g);
    ASSERT_EQ(is_cased_letter(c), cased) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(is_white_space(c), static_cast<bool>(g_unichar_isspace(g))) << std::hex << static_cast<unsigned>(c);
    // GLib lower-cases letters only; for them the mappings agree (İ, whose full mapping is two
    // characters, is the lower-casing's own special case).
    if ((g_unichar_isupper(g) || g_unichar_istitle(g)) && c != 0x0130) {
      ASSERT_EQ(simple_lowercase(c), static_cast<char32_t>(g_unichar_tolower(g))) << std::hex << static_cast<unsigned>(c);
      ++compared;
    }
  }
  EXPECT_GT(compared, 1000);  // the upper and title case letters of the whole repertoire
}
