// Response bytes, routing decisions and the files served to collaborator devices.
#include <gtest/gtest.h>

#include <fstream>

#include "http/response.hpp"
#include "http/routes.hpp"
#include "http/static_files.hpp"
#include "http/writer.hpp"
#include "support/fixture_assets.hpp"
#include "support/harness.hpp"

using namespace quorix::lan::http;
using quorix::lan::testing::FixtureAssets;
using quorix::lan::testing::TempFolder;

namespace {

const std::string kPage =
    "<!doctype html><html><head><title>Q</title></head><body><div id=\"root\"></div></body></html>";

// Counts matches by stepping one byte past each hit, so overlapping matches are counted too.
std::size_t occurrences(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// The head is the status line and exactly four headers in a fixed order, ended by a blank line.
TEST(ResponseWriter, WritesExactlyTheStatusLineAndFourHeaders) {
  Response r = text_response(404, "Not Found");
  EXPECT_EQ(response_head(r),
            "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\n");

  const auto j = json_response(409, boost::json::object{{"ok", false}, {"erreur", "Conflit é"}});
  EXPECT_EQ(j.body.to_string(), R"({"ok":false,"erreur":"Conflit é"})");
  EXPECT_EQ(response_head(j),
            "HTTP/1.1 409 Conflict\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                std::to_string(j.body.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
  // "é" takes two bytes in UTF-8, and Content-Length counts bytes.
  EXPECT_EQ(j.body.size(), std::string(R"({"ok":false,"erreur":"Conflit é"})").size());  // bytes, not characters

  // Fields in order: status, content type, empty body, ETag. A non-empty ETag adds its header
  // between Content-Length and Cache-Control.
  const Response not_modified{304, std::string(kJsonType), {}, "\"a1-b2\""};
  EXPECT_EQ(response_head(not_modified),
            "HTTP/1.1 304 Not Modified\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 0\r\n"
            "ETag: \"a1-b2\"\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
}

TEST(ResponseWriter, ReasonPhrases) {
  // Codes outside the known list, such as 302 and 418, fall back to "Internal Server Error".
  const std::pair<int, const char*> cases[] = {
      {200, "OK"},          {204, "No Content"},         {304, "Not Modified"},         {400, "Bad Request"}, {401, "Unauthorized"},
      {403, "Forbidden"},   {404, "Not Found"},          {405, "Method Not Allowed"},
      {409, "Conflict"},    {413, "Payload Too Large"},  {429, "Too Many Requests"},    {503, "Service Unavailable"},
      {500, "Internal Server Error"}, {302, "Internal Server Error"}, {418, "Internal Server Error"},
  };
  for (const auto& [status, reason] : cases) EXPECT_EQ(reason_phrase(status), reason) << status;
}

TEST(ResponseWriter, BodyPiecesKeepTheirOrderAndLength) {
  Body body;
  body.append("{\"a\":");
  body.append_shared(std::make_shared<const std::string>("[1,2]"));
  // An empty piece adds nothing to the bytes or the size.
  body.append("");
  body.append("}");
  EXPECT_EQ(body.to_string(), "{\"a\":[1,2]}");
  // size() must agree with the joined bytes, since it is what Content-Length is built from.
  EXPECT_EQ(body.size(), body.to_string().size());
}

TEST(Routing, DecisionsByMethodAndPath) {
  struct Case {
    const char* method;
    const char* path;
    RouteKind kind;
    ApiRoute api;
  };
  // OPTIONS is a preflight on any path. A known API path with the wrong method is refused, except
  // that GET and HEAD fall through to the file rules. A trailing slash does not match an API
  // route.
  const Case cases[] = {
      {"GET", "/api/wifi/info", RouteKind::Api, ApiRoute::Info},
      {"GET", "/api/wifi/salt", RouteKind::Api, ApiRoute::Salt},
      {"POST", "/api/wifi/rejoindre", RouteKind::Api, ApiRoute::Rejoindre},
      {"POST", "/api/wifi/login", RouteKind::Api, ApiRoute::Login},
      {"GET", "/api/wifi/snapshot", RouteKind::Api, ApiRoute::Snapshot},
      {"POST", "/api/wifi/mutate", RouteKind::Api, ApiRoute::Mutate},
      {"POST", "/api/wifi/logout", RouteKind::Api, ApiRoute::Logout},
      {"OPTIONS", "/api/wifi/login", RouteKind::Preflight, ApiRoute::Info},
      {"OPTIONS", "/nimporte", RouteKind::Preflight, ApiRoute::Info},
      {"GET", "/api/wifi/login", RouteKind::File, ApiRoute::Info},  // the start page, by the file rules
      {"HEAD", "/api/wifi/info", RouteKind::File, ApiRoute::Info},
      {"POST", "/api/wifi/info", RouteKind::MethodNotAllowed, ApiRoute::Info},
      {"DELETE", "/api/wifi/mutate", RouteKind::MethodNotAllowed, ApiRoute::Info},
      {"PUT", "/index.html", RouteKind::MethodNotAllowed, ApiRoute::Info},
      {"POST", "/api/wifi/login/", RouteKind::MethodNotAllowed, ApiRoute::Info},
      {"GET", "/api/wifi/snapshot/", RouteKind::File, ApiRoute::Info},
  };
  for (const auto& c : cases) {
    const auto d = decide_route(c.method, c.path);
    EXPECT_EQ(d.kind, c.kind) << c.method << " " << c.path;
    // api is only meaningful when the kind is Api, so it is checked only then.
    if (c.kind == RouteKind::Api) {
      EXPECT_EQ(d.api, c.api) << c.path;
    }
  }
}

TEST(StaticFiles, StartPageCarriesTheMarkerOnceBeforeTheFirstHeadEnd) {
  // The marker goes just before the first "</head>", and later ones stay untouched. Without any
  // "</head>", the marker is put in front.
  EXPECT_EQ(mark_start_page("<html><head></head><p></head></p>"),
            std::string("<html><head>") + std::string(kStartPageMarker) + "</head><p></head></p>");
  EXPECT_EQ(mark_start_page("<p>sans en-tête</p>"), std::string(kStartPageMarker) + "<p>sans en-tête</p>");

  FixtureAssets assets({{"/index.html", kPage}});
  StaticFiles files(assets.table(), std::nullopt);
  // Paths with no known file, including a GET on an API path and paths that only share a prefix
  // with a route, all get the start page.
  for (const char* path : {"/", "/rejoindre-equipe", "/rejoindre-equipe/x", "/accueil", "/rejoindre-equipeX",
                           "/api/wifi/login", "/module1/fiche"}) {
    const auto r = files.serve(path);
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(r.content_type, "text/html; charset=utf-8") << path;
    const auto body = r.body.to_string();
    EXPECT_EQ(occurrences(body, kStartPageMarker), 1u) << path;
    // The marker must end exactly where the first "</head>" begins.
    EXPECT_EQ(body.find(kStartPageMarker) + kStartPageMarker.size(), body.find("</head>")) << path;
  }
}

TEST(StaticFiles, StartPageWithInvalidUtf8IsRepaired) {
  // E9 alone is not valid UTF-8; it becomes the three bytes of U+FFFD before the marker is
  // inserted.
  FixtureAssets assets({{"/index.html", "<head>caf\xE9</head>"}});
  StaticFiles files(assets.table(), std::nullopt);
  EXPECT_EQ(files.start_page().body.to_string(), "<head>caf\xEF\xBF\xBD" + std::string(kStartPageMarker) + "</head>");
}

TEST(StaticFiles, FilesByNameWithTheirTypes) {
  FixtureAssets assets({{"/index.html", kPage},
                        {"/assets/index-abc.js", "console.log(1)"},
                        {"/favicon.svg", "<svg/>"},
                        {"/icones/equipe.svg", "<svg id='e'/>"},
                        {"/medias/logo.PNG", "png"},
                        {"/a.b/c.x", "?"}});
  StaticFiles files(assets.table(), std::nullopt);
  struct Case {
    const char* path;
    int status;
    const char* type;
    const char* body;
  };
  // A doubled leading slash still finds the file and extensions match in any case. A dot in a
  // directory name does not count as an extension, and any ".." segment, even spelled with an
  // encoded slash, is refused.
  const Case cases[] = {
      {"/assets/index-abc.js", 200, "application/javascript; charset=utf-8", "console.log(1)"},
      {"//favicon.svg", 200, "image/svg+xml", "<svg/>"},
      {"/icones/equipe.svg", 200, "image/svg+xml", "<svg id='e'/>"},
      {"/medias/logo.PNG", 200, "image/png", "png"},
      {"/a.b/c.x", 200, "application/octet-stream", "?"},
      {"/index.html", 200, "text/html; charset=utf-8", nullptr},  // the raw file, not the marked page
      {"/assets/absent.js", 404, "text/plain", "Not Found"},
      {"/a/../index.html", 404, "text/plain", "Not Found"},
      {"/..%2Findex.html", 404, "text/plain", "Not Found"},
  };
  for (const auto& c : cases) {
    const auto r = files.serve(c.path);
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.content_type, c.type) << c.path;
    if (c.body != nullptr) {
      EXPECT_EQ(r.body.to_string(), c.body) << c.path;
    }
  }
  // Asked for by name, index.html is served as stored, without the marker.
  EXPECT_EQ(files.serve("/index.html").body.to_string(), kPage);
}

TEST(StaticFiles, ContentTypesByExtension) {
  // The type comes from the text after the last dot of the last path segment, compared without
  // regard to case. A name with no dot, or one ending in a dot, gets the generic type.
  const std::pair<const char*, const char*> cases[] = {
      {"a.html", "text/html; charset=utf-8"},
      {"a.HTML", "text/html; charset=utf-8"},
      {"m.mjs", "application/javascript; charset=utf-8"},
      {"s.css", "text/css; charset=utf-8"},
      {"p.jpg", "image/jpeg"},
      {"p.jpeg", "image/jpeg"},
      {"d.json", "application/json; charset=utf-8"},
      {"f.woff2", "font/woff2"},
      {"i.ico", "image/x-icon"},
      {"x.txt", "application/octet-stream"},
      {"js", "application/octet-stream"},
      {".js", "application/javascript; charset=utf-8"},
      {"a.", "application/octet-stream"},
      {"dir.css/file", "application/octet-stream"},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(content_type_for(name), type) << name;
}

TEST(StaticFiles, MissingStartPage) {
  FixtureAssets assets({{"/app.js", "1"}});
  StaticFiles files(assets.table(), std::nullopt);
  // Both start page paths answer 404 with the same text when no index.html exists.
  for (const char* path : {"/", "/accueil"}) {
    const auto r = files.serve(path);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body.to_string(), "index.html introuvable");
  }
}

TEST(StaticFiles, DiskFallbackOnlyWhenGivenAndAfterTheEmbeddedFiles) {
  TempFolder dist;
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories((dist.path() / name).parent_path());
    std::ofstream(dist.path() / name, std::ios::binary) << bytes;
  };
  write("index.html", "<head></head>disque");
  write("assets/extra.css", "body{}");
  write("app.js", "disque");
  FixtureAssets assets({{"/app.js", "embarque"}});

  StaticFiles with_disk(assets.table(), dist.path());
  // The embedded file wins over the disk copy of the same name.
  EXPECT_EQ(with_disk.serve("/app.js").body.to_string(), "embarque");
  const auto css = with_disk.serve("/assets/extra.css");
  EXPECT_EQ(css.status, 200);
  EXPECT_EQ(css.content_type, "text/css; charset=utf-8");
  EXPECT_EQ(css.body.to_string(), "body{}");
  // The start page also comes from disk when the embedded set lacks one, and it is marked like an
  // embedded page.
  EXPECT_EQ(with_disk.serve("/").body.to_string(), "<head>" + std::string(kStartPageMarker) + "</head>disque");
  // A decoded %00 must not cut the name short on its way to the system.
  EXPECT_EQ(with_disk.serve(std::string("/assets/extra.css\0.js", 22)).status, 404);
  // ".." segments are refused on the disk path too.
  EXPECT_EQ(with_disk.serve("/assets/../app.js").status, 404);

  StaticFiles without_disk(assets.table(), std::nullopt);
  // Without a disk folder, neither the extra file nor the start page is found.
  EXPECT_EQ(without_disk.serve("/assets/extra.css").status, 404);
  EXPECT_EQ(without_disk.serve("/").status, 404);
}

namespace {

/// Takes at most `most` bytes per call, then fails after `fail_after` calls (0: never).
class SlowSink final : public quorix::lan::http::ByteSink {
 public:
  // most caps how many bytes one call takes across all pieces. Once fail_after calls have
  // succeeded, every later call returns -1.
  SlowSink(std::size_t most, std::size_t fail_after) : most_(most), fail_after_(fail_after) {}
  std::ptrdiff_t write_some(std::span<const std::string_view> pieces) override {
    // Calls are counted only when a failure point is set.
    if (fail_after_ != 0 && ++calls_ > fail_after_) return -1;
    std::size_t taken = 0;
    for (const auto piece : pieces) {
      // most_ - taken cannot underflow, because the loop stops as soon as taken reaches most_.
      const auto n = std::min(piece.size(), most_ - taken);
      out.append(piece.substr(0, n));
      taken += n;
      if (taken == most_) break;
    }
    return static_cast<std::ptrdiff_t>(taken);
  }
  std::string out;

 private:
  std::size_t most_, fail_after_, calls_ = 0;
};

}  // namespace

TEST(ResponseWriter, WritesEveryByteInOrderWhateverThePartialWrites) {
  using namespace quorix::lan::http;
  Response r{200, std::string(kJsonType), {}, {}};
  r.body.append("{\"a\":");
  r.body.append_shared(std::make_shared<const std::string>(std::string(10000, 'x')));
  r.body.append("}");
  const auto expected = response_head(r) + r.body.to_string();
  // Sizes range from one byte per call to more than the whole response, so the writer has to
  // resume inside head and body pieces.
  for (const std::size_t most : {1u, 3u, 7u, 100u, 4096u, 1000000u}) {
    SlowSink sink(most, 0);
    EXPECT_TRUE(write_response(sink, r)) << most;
    EXPECT_EQ(sink.out, expected) << most;
  }
  // A peer that goes away: the writer stops with what went out, a prefix of the answer.
  SlowSink gone(1000, 3);
  EXPECT_FALSE(write_response(gone, r));
  EXPECT_EQ(gone.out, expected.substr(0, 3000));
}
