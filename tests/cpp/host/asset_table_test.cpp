/*
 * Tests the asset table that serves Brotli-compressed interface files. A fixture compresses five
 * small pages with the test helper and registers each under its path with its raw size.
 * serve_asset is then checked for exact hits, query strings, extensionless and folder paths,
 * falling back to the start page, and MIME types. Further tests check the embedded build's table:
 * its key files, shared bytes for identical files, and that every stream decodes to its recorded
 * size. A last test checks that damaged streams, and streams whose recorded size is wrong, are
 * refused.
 */
#include "core/asset_table.hpp"

#include <gtest/gtest.h>

#include "quorix/app_config.hpp"
#include "common/brotli_for_tests.hpp"

using namespace quorix::host;

namespace {

std::vector<std::uint8_t> compress(std::string_view raw) {
  auto out = quorix::testing::brotli_compress(raw);
  // brotli_compress returns an empty vector when the encoder fails. Even an empty input gives a
  // non-empty stream, so an empty result is always a failure here.
  EXPECT_FALSE(out.empty());
  return out;
}

// The raw sizes are the byte lengths of the texts, for example 6 + 7 + 7 = 20 for
// "<html>accueil</html>". /index.html comes first so that subspan(1) can drop it.
struct Fixture {
  std::vector<std::uint8_t> page = compress("<html>accueil</html>");
  std::vector<std::uint8_t> guide = compress("<html>guide</html>");
  std::vector<std::uint8_t> sub = compress("<html>sous-dossier</html>");
  std::vector<std::uint8_t> script = compress("console.log(1)");
  std::vector<std::uint8_t> empty = compress("");
  std::vector<AssetEntry> entries{
      {"/index.html", page, 20},       {"/guide.html", guide, 18},     {"/aide/index.html", sub, 25},
      {"/assets/app.js", script, 14},  {"/vide.json", empty, 0},
  };
  // Members are initialised in declaration order, so the byte vectors and entries exist before the
  // table is built from them.
  AssetTable table{entries};
};

std::string body_of(const std::optional<ServedAsset>& a) { return a ? std::string(a->body.begin(), a->body.end()) : "<none>"; }

}  // namespace

TEST(AssetTable, FallbacksAndMimeTypes) {
  Fixture f;
  struct Case {
    const char* request;
    const char* body;
    const char* mime;
  } const cases[] = {
      {"/index.html", "<html>accueil</html>", "text/html"},
      {"/assets/app.js?v=2", "console.log(1)", "text/javascript"},
      {"/guide", "<html>guide</html>", "text/html"},
      {"/aide", "<html>sous-dossier</html>", "text/html"},
      {"/aide/", "<html>sous-dossier</html>", "text/html"},
      {"/inconnu", "<html>accueil</html>", "text/html"},
      {"/inconnu.png", "<html>accueil</html>", "text/html"},
      {"/vide.json", "", "application/json"},
  };
  for (const auto& c : cases) {
    const auto served = serve_asset(f.table, c.request);
    EXPECT_EQ(body_of(served), c.body) << c.request;
    // The type is only checked when something was served, since body_of already flags a missing
    // asset.
    if (served) {
      EXPECT_EQ(served->mime, c.mime) << c.request;
    }
  }
}

TEST(AssetTable, NotFoundWithoutStartPage) {
  Fixture f;
  // Without /index.html there is no start page to fall back on, so an unknown path gets nothing.
  AssetTable no_page{std::span<const AssetEntry>(f.entries).subspan(1)};
  EXPECT_FALSE(serve_asset(no_page, "/inconnu").has_value());
}

TEST(AssetTable, MimeByExtension) {
  EXPECT_EQ(mime_for_path("/a.css"), "text/css");
  EXPECT_EQ(mime_for_path("/icones/menu.svg"), "image/svg+xml");
  EXPECT_EQ(mime_for_path("/icon-256.png"), "image/png");
  // The dot lies in a folder name and the last segment has no extension, so the generic type
  // applies.
  EXPECT_EQ(mime_for_path("/a.b/c"), "application/octet-stream");
}

TEST(EmbeddedAssets, CarryTheWholeInterfaceBuild) {
  const auto& table = embedded_assets();
  const auto page = serve_asset(table, "/index.html");
  ASSERT_TRUE(page);
  const std::string html(page->body.begin(), page->body.end());
  EXPECT_NE(html.find("<div id=\"root\"></div>"), std::string::npos);
  EXPECT_NE(html.find("./assets/"), std::string::npos);
  // The page's own policy is the header's plus its page-only connect entries.
  EXPECT_NE(html.find(std::string(quorix::config::kCspPageOnlyConnect)), std::string::npos);
  for (const char* path : {"/favicon.svg", "/icon-256.png", "/icon-512.png", "/medias/logos/logo-reclamia-512.png",
                           "/medias/logos/logo-reclamia-zod.svg", "/icones/accueil.svg", "/icones/recherche.svg"}) {
    EXPECT_NE(table.find_exact(path), nullptr) << path;
  }
  // Identical files share their compressed bytes.
  EXPECT_EQ(table.find_exact("/icon-256.png")->brotli.data(),
            table.find_exact("/medias/logos/logo-reclamia-512.png")->brotli.data());
}

TEST(EmbeddedAssets, EveryFileDecodesToItsRecordedSize) {
  // The table is compressed by the build machine's encoder (quality 11); the program may carry
  // another decoder (the Windows build compiles its own): each stream must come back whole.
  const auto& table = embedded_assets();
  // The lower bound keeps an empty table from passing the loop below with nothing checked.
  ASSERT_GT(table.entries().size(), 10u);
  for (const auto& entry : table.entries()) {
    // Each stream is decoded against its recorded raw size, which the decoder requires to match
    // exactly.
    const auto raw = brotli_decompress(entry.brotli, entry.raw_size);
    ASSERT_TRUE(raw.has_value()) << entry.path;
    EXPECT_EQ(raw->size(), entry.raw_size) << entry.path;
  }
}

TEST(AssetTable, DamagedOrMismatchedStreamsAreNotServed) {
  const std::string_view page = "<html>une page assez longue pour être coupée</html>";
  const auto whole = compress(page);
  const std::size_t size = page.size();
  // The whole stream must decode, so each failure below comes only from the damage or size in its
  // case.
  ASSERT_TRUE(brotli_decompress(whole, size).has_value());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> stream;
    std::size_t recorded;
  } const cases[] = {
      {"cut short", {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)}, size},
      {"recorded size too small", whole, size - 1},
      {"recorded size too large", whole, size + 1},
      {"empty", {}, 0},
  };
  // A cut stream, a size off by one in either direction and an empty stream must all give no
  // result.
  for (const auto& c : cases) EXPECT_FALSE(brotli_decompress(c.stream, c.recorded).has_value()) << c.what;
}
