/*
 * Serves the interface files compiled into the program. A request path loses its query and
 * fragment, is looked up in the AssetTable with fallbacks, and the entry's Brotli bytes are
 * decompressed into a buffer of the recorded size. The result is paired with a MIME type taken
 * from the found entry's path, not from the request. Any failure, lookup or decompression, comes
 * back as nullopt.
 */
#include "core/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <string>

namespace quorix::host {

const AssetEntry* AssetTable::find_exact(std::string_view path) const {
  // Linear scan of the span; if two entries share a path, the earlier one wins.
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const AssetEntry& e) { return e.path == path; });
  return it == entries_.end() ? nullptr : &*it;
}

const AssetEntry* AssetTable::find_with_fallbacks(std::string_view path) const {
  if (const auto* e = find_exact(path)) return e;
  const std::string p(path);
  // "/about" becomes "/about.html".
  if (const auto* e = find_exact(p + ".html")) return e;
  // A trailing slash is dropped first, so "/docs" and "/docs/" both try "/docs/index.html", and
  // "/" tries "/index.html".
  const std::string with_index = (p.ends_with('/') ? p.substr(0, p.size() - 1) : p) + "/index.html";
  if (const auto* e = find_exact(with_index)) return e;
  // Any unknown path ends on the root page, so nullptr comes back only when the table has no
  // "/index.html" either.
  return find_exact("/index.html");
}

std::string_view mime_for_path(std::string_view path) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  // A dot before the last slash belongs to a folder name, so "/v1.2/app" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  // Only the text after the last dot counts, compared case-sensitively: "a.min.js" gives "js",
  // while "A.HTML" gives application/octet-stream.
  const auto ext = path.substr(dot + 1);
  if (ext == "html") return "text/html";
  if (ext == "js") return "text/javascript";
  if (ext == "css") return "text/css";
  if (ext == "svg") return "image/svg+xml";
  if (ext == "png") return "image/png";
  if (ext == "json") return "application/json";
  return "application/octet-stream";
}

std::string_view strip_query(std::string_view request_path) {
  // Cuts at whichever of "?" and "#" comes first: "/app.js?v=3#top" gives "/app.js".
  const auto cut = request_path.find_first_of("?#");
  return cut == std::string_view::npos ? request_path : request_path.substr(0, cut);
}

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed,
                                                           std::size_t expected_size) {
  // One spare byte: an empty file still needs a valid output buffer.
  std::vector<std::uint8_t> out(expected_size + 1);
  // In-out size: the buffer capacity goes in, and the count of bytes written comes out.
  std::size_t decoded = out.size();
  // The output must be exactly expected_size: a stream that is longer fails for lack of room or
  // fills the spare byte, and a shorter one fails the equality.
  if (BrotliDecoderDecompress(compressed.size(), compressed.data(), &decoded, out.data()) != BROTLI_DECODER_RESULT_SUCCESS ||
      decoded != expected_size) {
    return std::nullopt;
  }
  // Drops the spare byte.
  out.resize(decoded);
  return out;
}

std::optional<ServedAsset> serve_asset(const AssetTable& table, std::string_view request_path) {
  const auto* entry = table.find_with_fallbacks(strip_query(request_path));
  if (entry == nullptr) return std::nullopt;
  auto body = brotli_decompress(entry->brotli, entry->raw_size);
  // A corrupt entry is answered the same way as a missing one.
  if (!body) return std::nullopt;
  const auto mime = mime_for_path(entry->path);
  return ServedAsset{std::move(*body), std::string(mime), mime == "text/html"};
}

}  // namespace quorix::host
