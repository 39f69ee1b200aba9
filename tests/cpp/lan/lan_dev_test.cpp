// The quorix-lan-dev tool as its users drive it: JSON lines in, JSON lines out, a real server.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "http/static_files.hpp"
#include "support/child_process.hpp"
#include "support/harness.hpp"
#include "support/http_client.hpp"
#include "system/net.hpp"

namespace json = boost::json;
using namespace quorix::lan::testing;

namespace {

/// The tool with its standard input and output connected to this test.
class LanDevProcess {
 public:
  // Starts the tool with the extra arguments and the data folder. A start failure is recorded but
  // does not stop the test, whose later sends then get no answers.
  explicit LanDevProcess(const std::filesystem::path& data_folder, std::vector<std::string> extra_args = {})
      : child_(QUORIX_LAN_DEV_PROGRAM, extra_args, data_folder) {
    EXPECT_TRUE(child_.started()) << QUORIX_LAN_DEV_PROGRAM;
  }

  // Writes one command line and reads exactly one answer line. When none comes, an empty object is
  // returned, so the caller's at() throws and the test fails there.
  json::object send(const std::string& line) {
    child_.write_line(line);
    const auto answer = child_.read_line();
    if (!answer) return {};
    return json::parse(*answer).as_object();
  }

  /// Ends standard input; returns the exit status.
  int finish() { return child_.finish(); }

 private:
  ChildProcess child_;
};

}  // namespace

TEST(LanDevTool, RunsCommandsFromJsonLinesUntilInputEnds) {
  TempFolder folder;
  LanDevProcess tool(folder.path());

  const auto state = tool.send(R"({"commande":"etat_serveur_wifi"})");
  ASSERT_TRUE(state.at("ok").as_bool());
  // resultat is itself JSON text, so it is parsed a second time.
  EXPECT_FALSE(json::parse(state.at("resultat").as_string()).at("actif").as_bool());

  const auto port = free_port_block(1);
  // snapshotJson is a string holding JSON, hence the escaped quotes. Its app_nom is read back
  // through the API below.
  const auto started = tool.send(R"({"commande":"demarrer_serveur_wifi","args":{"port":)" + std::to_string(port) +
                                 R"(,"snapshotJson":"{\"app_nom\":\"Essai\"}"}})");
  ASSERT_TRUE(started.at("ok").as_bool()) << json::serialize(started);
  const auto status = json::parse(started.at("resultat").as_string()).as_object();
  EXPECT_EQ(status.at("url_base").as_string(), "http://127.0.0.1:" + std::to_string(port));

  // The embedded interface, marked, and the API.
  const auto page = http_call(port, "GET", "/rejoindre-equipe?invite=123456");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find(quorix::lan::http::kStartPageMarker), std::string::npos);
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/info").json().at("app_nom").as_string(), "Essai");

  // Each failure is matched on its prefix, since some messages continue with details of the error.
  const std::pair<const char*, const char*> failures[] = {
      {R"({"commande":"maj_snapshot_wifi","args":{"snapshotJson":"{"}})", "Snapshot JSON invalide : "},
      {R"({"commande":"inconnue"})", "Commande inconnue : inconnue"},
      {R"({"args":{}})", "Champ \"commande\" manquant"},
      {R"(pas du json)", "Ligne JSON invalide"},
  };
  for (const auto& [line, error] : failures) {
    const auto r = tool.send(line);
    EXPECT_FALSE(r.at("ok").as_bool()) << line;
    EXPECT_TRUE(std::string(r.at("erreur").as_string()).starts_with(error)) << r.at("erreur");
  }
  const auto revoked = tool.send(R"({"commande":"revoquer_session_wifi","args":{"token":"x"}})");
  // Revoking a token that matches no session still succeeds, with a null result.
  EXPECT_EQ(json::serialize(revoked), R"({"ok":true,"resultat":null})");

  EXPECT_EQ(tool.finish(), 0);
  // The server ended with the tool.
  const int fd = connect_loopback(port, std::chrono::seconds(1));
  EXPECT_LT(fd, 0);
  if (fd >= 0) quorix::system::close_socket(fd);
}

TEST(LanDevTool, AnswersUnderTheHostNamesItIsToldToAllow) {
  TempFolder folder;
  // Sends a bare request with the given Host and returns only the status.
  auto reach = [](std::uint16_t port, const char* host) {
    return parse_reply(round_trip(port, std::string("GET /api/wifi/info HTTP/1.1\r\nHost: ") + host + "\r\n\r\n")).status;
  };
  // The same checks run without and then with --hote-autorise quorix-lan.test, and only the answer
  // for the development name changes.
  for (const bool allowed : {false, true}) {
    LanDevProcess tool(folder.path(), allowed ? std::vector<std::string>{"--hote-autorise", "quorix-lan.test"}
                                              : std::vector<std::string>{});
    const auto port = free_port_block(1);
    const auto started = tool.send(R"({"commande":"demarrer_serveur_wifi","args":{"port":)" + std::to_string(port) +
                                   R"(,"snapshotJson":"{}"}})");
    ASSERT_TRUE(started.at("ok").as_bool()) << json::serialize(started);
    EXPECT_EQ(reach(port, "quorix-lan.test:8080"), allowed ? 200 : 403);
    EXPECT_EQ(reach(port, "autre.test"), 403);
    EXPECT_EQ(reach(port, "127.0.0.1"), 200);
    EXPECT_EQ(tool.finish(), 0);
  }
}
