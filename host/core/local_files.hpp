// Saving a file sent by the page into the application folder of the user's Documents folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::host {

inline constexpr std::string_view kDefaultFolderName = "QUORIX";
inline constexpr std::string_view kDefaultFileName = "document-quorix.pdf";

/// Reduces a folder or file name to ASCII letters, digits, space, "_", "-" and "."; trims spaces
/// and leading/trailing dots; an empty result or ".." gives the default. The result can never
/// name a parent folder or leave the application folder.
/// The one rule for every name the program turns into a path (saved files, their folder, the
/// LAN state folder).
std::string clean_name(std::string_view name, std::string_view fallback);

/// True for the document types a save may open afterwards: pdf, csv, json and txt (any case).
bool is_openable_document(std::string_view file_name);

/// Lenient standard base64: white space is skipped, reading stops at the first "=", leftover bits
/// are dropped. Any other character outside the alphabet makes the whole decoding fail.
std::optional<std::vector<std::uint8_t>> decode_base64_lenient(std::string_view text);

/// What the platform knows about the user's folders; any of them may be missing.
struct FolderEnvironment {
  std::optional<std::filesystem::path> documents;  // the desktop's documents folder (XDG), when configured
  std::optional<std::filesystem::path> home;       // the user's home folder
  std::optional<std::filesystem::path> data_home;  // the per-user data folder
  std::filesystem::path temp;                      // always present
};

/// The Documents folder: the configured documents folder, else home/Documents, else the per-user
/// data folder itself, else the temporary folder.
std::filesystem::path resolve_documents_dir(const FolderEnvironment& env);

/// Opens a file or address with the desktop's default application, without waiting.
/// Returns the system's error text when it cannot be started.
using Launcher = std::function<std::optional<std::string>(std::string_view target, bool is_file)>;

struct SaveRequest {
  std::string folder_name;
  std::string file_name;
  std::string content_base64;
  bool open_after = false;
};

struct SaveOutcome {
  bool ok = false;
  std::string path_or_error;  // the full path on success, the French error otherwise
};

SaveOutcome save_local_file(const SaveRequest& request, const std::filesystem::path& documents_dir,
                            const Launcher& launcher);

}  // namespace quorix::host
