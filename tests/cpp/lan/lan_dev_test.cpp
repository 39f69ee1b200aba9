// The quorix-lan-dev tool as its users drive it: JSON lines in, JSON lines out, a real server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "http/static_files.hpp"
#include "support/harness.hpp"
#include "support/http_client.hpp"

namespace json = boost::json;
using namespace quorix::lan::testing;

extern char** environ;

namespace {

/// The tool with its standard input and output connected to this test.
class LanDevProcess {
 public:
  explicit LanDevProcess(const std::filesystem::path& data_folder, std::vector<std::string> extra_args = {}) {
    int in[2], out[2];
    EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    ::setenv("LOCALAPPDATA", data_folder.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(QUORIX_LAN_DEV_PROGRAM)};
    for (auto& a : extra_args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, QUORIX_LAN_DEV_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
    ::unsetenv("LOCALAPPDATA");
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
  }
  ~LanDevProcess() {
    if (to_ != nullptr) std::fclose(to_);
    if (from_ != nullptr) std::fclose(from_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }

  json::object send(const std::string& line) {
    std::fputs((line + "\n").c_str(), to_);
    std::fflush(to_);
    char buf[65536];
    if (std::fgets(buf, sizeof buf, from_) == nullptr) return {};
    return json::parse(buf).as_object();
  }

  /// Ends standard input; returns the exit status.
  int finish() {
    std::fclose(to_);
    to_ = nullptr;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace

TEST(LanDevTool, RunsCommandsFromJsonLinesUntilInputEnds) {
  TempFolder folder;
  LanDevProcess tool(folder.path());

  const auto state = tool.send(R"({"commande":"etat_serveur_wifi"})");
  ASSERT_TRUE(state.at("ok").as_bool());
  EXPECT_FALSE(json::parse(state.at("resultat").as_string()).at("actif").as_bool());

  const auto port = free_port_block(1);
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
  EXPECT_EQ(json::serialize(revoked), R"({"ok":true,"resultat":null})");

  EXPECT_EQ(tool.finish(), 0);
  // The server ended with the tool.
  const int fd = connect_loopback(port, std::chrono::seconds(1));
  EXPECT_LT(fd, 0);
  if (fd >= 0) ::close(fd);
}

TEST(LanDevTool, AnswersUnderTheHostNamesItIsToldToAllow) {
  TempFolder folder;
  auto reach = [](std::uint16_t port, const char* host) {
    return parse_reply(round_trip(port, std::string("GET /api/wifi/info HTTP/1.1\r\nHost: ") + host + "\r\n\r\n")).status;
  };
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
