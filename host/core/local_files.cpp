#include "core/local_files.hpp"

#include <array>
#include <system_error>

#include "core/ascii_text.hpp"
#include "system/files.hpp"
#include "system/paths.hpp"

namespace quorix::host {
namespace {

bool is_kept_char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
         c == '-' || c == '.';
}

/// Length of the UTF-8 sequence starting with this byte; invalid lead bytes count as one.
std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  return 1;
}

std::string_view trim_dots(std::string_view s) {
  while (!s.empty() && s.front() == '.') s.remove_prefix(1);
  while (!s.empty() && s.back() == '.') s.remove_suffix(1);
  return s;
}

/// The types worth showing right after a save; anything else (a script, a program) is only saved.
constexpr std::array<std::string_view, 4> kOpenableExtensions{"pdf", "csv", "json", "txt"};

constexpr std::array<std::int8_t, 256> kBase64Values = [] {
  std::array<std::int8_t, 256> t{};
  t.fill(-1);
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  return t;
}();

}  // namespace

std::string clean_name(std::string_view name, std::string_view fallback) {
  std::string out;
  out.reserve(name.size());
  // One "_" per character, not per byte: an accented letter becomes a single "_".
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) {
      out.push_back(is_kept_char(c) ? static_cast<char>(c) : '_');
      ++i;
    } else {
      out.push_back('_');
      i += std::min(utf8_length(c), name.size() - i);
    }
  }
  const auto trimmed = trim_dots(trim_ascii(out));
  if (trimmed.empty() || trimmed == "..") return std::string(fallback);
  return std::string(trimmed);
}

bool is_openable_document(std::string_view file_name) {
  const auto dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const auto extension = ascii_lower(file_name.substr(dot + 1));
  for (const auto allowed : kOpenableExtensions) {
    if (extension == allowed) return true;
  }
  return false;
}

std::optional<std::vector<std::uint8_t>> decode_base64_lenient(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3 + 3);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (is_ascii_space(static_cast<char>(c))) continue;
    if (c == '=') break;
    const int v = kBase64Values[c];
    if (v < 0) return std::nullopt;
    buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  return bytes;
}

std::filesystem::path resolve_documents_dir(const FolderEnvironment& env) {
  if (env.documents && !env.documents->empty()) return *env.documents;
  if (env.home && !env.home->empty()) return *env.home / "Documents";
  if (env.data_home && !env.data_home->empty()) return *env.data_home;
  return env.temp;
}

SaveOutcome save_local_file(const SaveRequest& request, const std::filesystem::path& documents_dir,
                            const Launcher& launcher) {
  const std::string folder = clean_name(request.folder_name, kDefaultFolderName);
  const std::string file = clean_name(request.file_name, kDefaultFileName);
  const auto bytes = decode_base64_lenient(request.content_base64);
  if (!bytes) return {false, "Caractère base64 invalide"};

  const auto dir = documents_dir / system::path_from_utf8(folder);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return {false, "Création dossier impossible : " + ec.message()};

  const auto path = dir / system::path_from_utf8(file);
  // Written beside it under another name, then put in its place: a failed save (full disk, an
  // interrupted program) leaves the earlier file of that name whole.
  if (const auto why = system::replace_file(path, *bytes, system::FileAccess::Shared)) {
    return {false, "Écriture fichier impossible : " + why.message()};
  }
  // Opening afterwards is a convenience: its failure never undoes the save. Only documents are
  // opened: a saved script or program is never started from here.
  if (request.open_after && launcher && is_openable_document(file)) (void)launcher(system::path_to_utf8(path), true);
  return {true, system::path_to_utf8(path)};
}

}  // namespace quorix::host
