/*
 * Serves the web app's files, from the embedded asset table first and then from an optional folder
 * on disk. serve sends the root, the join paths and extension-less paths to the start page, and
 * looks up every other path as a relative file name. Decompressed embedded files and the marked
 * embedded start page are cached as shared strings behind cache_lock_, so later answers share the
 * same bytes. Files from the folder, and a start page read from it, are read again for each
 * request.
 */
#include "http/static_files.hpp"

#include <array>
#include <fstream>
#include <iterator>

#include "core/ascii_text.hpp"
#include "core/utf8.hpp"

namespace quorix::lan::http {
namespace {

constexpr std::string_view kOctetStream = "application/octet-stream";
constexpr std::string_view kHtmlType = "text/html; charset=utf-8";
constexpr std::string_view kStartPageName = "index.html";

struct TypeRow {
  std::string_view extension;
  std::string_view type;
};
constexpr std::array<TypeRow, 11> kTypes{{
    {"html", kHtmlType},
    {"js", "application/javascript; charset=utf-8"},
    {"mjs", "application/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"json", "application/json; charset=utf-8"},
    {"woff2", "font/woff2"},
    {"ico", "image/x-icon"},
}};

std::string_view last_segment(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  std::error_code ec;
  // Passing an error_code turns a missing path or a directory into nullopt instead of an
  // exception.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Hitting end of file is normal here; only bad() marks a read that failed.
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::string_view content_type_for(std::string_view name) {
  // A name shorter than three bytes cannot hold a stem, a dot and an extension, so "ab" is an
  // octet stream.
  if (name.size() < 3) return kOctetStream;
  const auto segment = last_segment(name);
  // Only the last dot of the last segment counts: "app.min.js" gives "js", and "dir.x/file" has no
  // extension.
  const auto dot = segment.rfind('.');
  if (dot == std::string_view::npos) return kOctetStream;
  // Extensions match case-insensitively, so "LOGO.PNG" is image/png.
  const auto ext = host::ascii_lower(segment.substr(dot + 1));
  for (const auto& row : kTypes) {
    if (row.extension == ext) return row.type;
  }
  return kOctetStream;
}

std::string mark_start_page(std::string_view html) {
  constexpr std::string_view kHeadClose = "</head>";
  std::string out;
  out.reserve(html.size() + kStartPageMarker.size());
  // The marker goes before the first exact "</head>". Without one, it goes at the very start of
  // the page.
  const auto at = html.find(kHeadClose);
  if (at == std::string_view::npos) {
    out += kStartPageMarker;
    out += html;
  } else {
    out += html.substr(0, at);
    out += kStartPageMarker;
    out += html.substr(at);
  }
  return out;
}

bool is_join_or_root_path(std::string_view path) {
  // The prefix needs the slash, so "/rejoindre-equipe/abc" matches but "/rejoindre-equipeX" does
  // not.
  return path == "/" || path == "/rejoindre-equipe" || path.starts_with("/rejoindre-equipe/");
}

StaticFiles::StaticFiles(const host::AssetTable* assets, std::optional<std::filesystem::path> dist_folder)
    : assets_(assets), dist_folder_(std::move(dist_folder)) {}

std::shared_ptr<const std::string> StaticFiles::cached_file(std::string_view path) const {
  std::lock_guard guard(cache_lock_);
  const auto it = embedded_files_.find(path);
  // The returned pointer keeps the bytes alive after the lock is released.
  return it == embedded_files_.end() ? nullptr : it->second;
}

std::shared_ptr<const std::string> StaticFiles::embedded_file(const host::AssetEntry& entry) const {
  if (auto cached = cached_file(entry.path)) return cached;
  // Decompressed outside the lock: another file's request does not wait behind a large one.
  auto bytes = host::brotli_decompress(entry.brotli, entry.raw_size);
  if (!bytes) return nullptr;  // a damaged entry is a missing file, as before
  auto shared = std::make_shared<const std::string>(bytes->begin(), bytes->end());
  std::lock_guard guard(cache_lock_);
  // Two first requests at once: the first copy kept is the one every later answer shares.
  return embedded_files_.emplace(entry.path, std::move(shared)).first->second;
}

std::shared_ptr<const std::string> StaticFiles::embedded_start_page() const {
  {
    std::lock_guard guard(cache_lock_);
    // The cache is checked under the lock, but the page is built outside it, so two first requests
    // may both build one.
    if (embedded_start_page_) return embedded_start_page_;
  }
  const auto* entry = assets_ == nullptr ? nullptr : assets_->find_exact("/" + std::string(kStartPageName));
  const auto page = entry == nullptr ? nullptr : embedded_file(*entry);
  if (!page) return nullptr;
  auto marked = std::make_shared<const std::string>(mark_start_page(host::to_valid_utf8(*page)));
  std::lock_guard guard(cache_lock_);
  // When two threads build the page at once, only the first result is stored and both return that
  // one.
  if (!embedded_start_page_) embedded_start_page_ = std::move(marked);
  return embedded_start_page_;
}

std::optional<StaticFiles::File> StaticFiles::find_file(std::string_view name) const {
  if (assets_ != nullptr) {
    const std::string path = "/" + std::string(name);
    if (auto cached = cached_file(path)) return File{std::move(cached), content_type_for(name)};
    if (const auto* entry = assets_->find_exact(path)) {
      auto bytes = embedded_file(*entry);
      // An entry that fails to decompress ends the lookup here, without falling back to the
      // folder.
      if (!bytes) return std::nullopt;  // damaged entry
      return File{std::move(bytes), content_type_for(name)};
    }
  }
  // A NUL byte (from %00) would cut the name short when handed to the system.
  if (dist_folder_ && name.find('\0') == std::string_view::npos) {
    if (auto bytes = read_whole_file(*dist_folder_ / std::filesystem::path(std::string(name)))) {
      return File{std::make_shared<const std::string>(std::move(*bytes)), content_type_for(name)};
    }
  }
  return std::nullopt;
}

Response StaticFiles::start_page() const {
  if (auto page = embedded_start_page()) {
    Response r{200, std::string(kHtmlType), {}, {}};
    r.body.append_shared(std::move(page));
    return r;
  }
  // The folder's start page is marked again on every request, because only the embedded one is
  // cached.
  auto file = find_file(kStartPageName);
  if (!file) return text_response(404, "index.html introuvable");
  return Response{200, std::string(kHtmlType), Body(mark_start_page(host::to_valid_utf8(*file->bytes))), {}};
}

Response StaticFiles::serve(std::string_view path) const {
  if (is_join_or_root_path(path)) return start_page();
  // Client-side routes ("/accueil") have no "." in their last segment: they get the start page.
  if (last_segment(path).find('.') == std::string_view::npos) return start_page();

  auto name = path;
  while (name.starts_with('/')) name.remove_prefix(1);
  // Any "..", even inside "a..b.js", is refused before a name reaches the folder.
  if (name.find("..") != std::string_view::npos) return text_response(404, "Not Found");
  auto file = find_file(name);
  if (!file) return text_response(404, "Not Found");
  Response r{200, std::string(file->content_type), {}, {}};
  r.body.append_shared(std::move(file->bytes));
  return r;
}

}  // namespace quorix::lan::http
