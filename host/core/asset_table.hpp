// The interface's files compiled into the executable, Brotli-compressed, keyed by web path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::host {

struct AssetEntry {
  std::string_view path;                   // absolute from the web root: "/index.html"
  std::span<const std::uint8_t> brotli;    // compressed bytes (several paths may share them)
  std::size_t raw_size;                    // size once decompressed
};

class AssetTable {
 public:
  explicit AssetTable(std::span<const AssetEntry> entries) : entries_(entries) {}

  const AssetEntry* find_exact(std::string_view path) const;
  /// Exact path, then path + ".html", path + "/index.html", then "/index.html".
  const AssetEntry* find_with_fallbacks(std::string_view path) const;
  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
};

/// A file ready to answer: its bytes, MIME type and whether it is a page (which carries the policy).
struct ServedAsset {
  std::vector<std::uint8_t> body;
  std::string mime;
  bool is_html = false;
};

/// MIME type from the path's extension; unknown extensions are application/octet-stream.
std::string_view mime_for_path(std::string_view path);

/// The request path without query string or fragment.
std::string_view strip_query(std::string_view request_path);

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed,
                                                           std::size_t expected_size);

/// Lookup with fallbacks, then decompression; nullopt means "not found".
std::optional<ServedAsset> serve_asset(const AssetTable& table, std::string_view request_path);

/// The table compiled into this executable (generated at build time).
const AssetTable& embedded_assets();

}  // namespace quorix::host
