// The interface's files for collaborator devices: the embedded table first, then (development
// builds only) a "dist" folder on disk; the start page carries the collaborator marker.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/asset_table.hpp"
#include "http/response.hpp"

namespace quorix::lan::http {

inline constexpr std::string_view kStartPageMarker = R"(<meta name="quorix-wifi-host" content="1" />)";

/// Content type by the name's extension (compared in lower case); octet-stream for any other.
std::string_view content_type_for(std::string_view name);

/// The page with the marker just before its first "</head>", or in front of it all when it has none.
std::string mark_start_page(std::string_view html);

/// "/", "/rejoindre-equipe" and everything under "/rejoindre-equipe/".
bool is_join_or_root_path(std::string_view path);

class StaticFiles {
 public:
  /// `assets` may be null (no embedded interface); `dist_folder` is the disk fallback, if any.
  StaticFiles(const host::AssetTable* assets, std::optional<std::filesystem::path> dist_folder);

  /// The answer to GET or HEAD on a non-API path.
  Response serve(std::string_view path) const;
  Response start_page() const;

 private:
  struct File {
    std::shared_ptr<const std::string> bytes;
    std::string_view content_type;
  };
  /// `name` has no leading "/" and no "..".
  std::optional<File> find_file(std::string_view name) const;

  /// The bytes of an embedded file already asked for, else null.
  std::shared_ptr<const std::string> cached_file(std::string_view path) const;
  /// An embedded file's bytes, decompressed at its first request; null for a damaged entry.
  std::shared_ptr<const std::string> embedded_file(const host::AssetEntry& entry) const;
  /// The embedded start page with its marker, prepared at its first request; null without one.
  std::shared_ptr<const std::string> embedded_start_page() const;

  const host::AssetTable* assets_;
  std::optional<std::filesystem::path> dist_folder_;
  // The embedded files never change: each is decompressed once, when a peer first asks for it (the
  // start page marked), and shared by every answer. Not at start: the program may never share, and
  // the whole table (PDF builder and fonts included) is megabytes.
  mutable std::mutex cache_lock_;
  mutable std::unordered_map<std::string_view, std::shared_ptr<const std::string>> embedded_files_;
  mutable std::shared_ptr<const std::string> embedded_start_page_;
};

}  // namespace quorix::lan::http
