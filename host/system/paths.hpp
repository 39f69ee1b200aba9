// Paths to and from UTF-8 text without passing through a code page. On Windows a path built
// from a narrow string reads it in the ANSI code page, so "Résumé" would be mangled: every path
// the program makes from text, and every path it shows, goes through these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorix::system {

inline std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string path_to_utf8(const std::filesystem::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace quorix::system
