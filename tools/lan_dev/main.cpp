// quorix-lan-dev: runs the LAN server and its six host commands without a window.
//
// Reads one JSON object per line on standard input, {"commande": name, "args": {...}}, runs it
// through the same host command table as the window's bridge, and writes one line per command:
// {"ok": true, "resultat": value} or {"ok": false, "erreur": text}. Stops the server and exits
// when standard input ends. Listens on 127.0.0.1 unless --bind names another address;
// --hote-autorise NAME (repeatable) lets the server answer under that host name too.
#include <boost/json.hpp>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "commands/lan_commands.hpp"
#include "core/asset_table.hpp"
#include "core/bridge_call.hpp"
#include "core/command_table.hpp"
#include "server/wifi_runtime.hpp"
#include "state/program_lock.hpp"

namespace json = boost::json;

namespace {

constexpr std::string_view kUsage =
    "Usage : quorix-lan-dev [--bind ADRESSE_IPV4] [--hote-autorise NOM]... [--connexions-par-pair N]\n"
    "                       [--fils-acceptation N]\n"
    "Lit une commande JSON par ligne sur l'entrée standard : {\"commande\": nom, \"args\": {...}}.\n"
    "Écoute sur 127.0.0.1 par défaut ; --bind 0.0.0.0 ouvre le serveur au réseau local.\n"
    "--hote-autorise NOM : répond aussi aux requêtes adressées à ce nom d'hôte (répétable).\n"
    "--connexions-par-pair N : connexions simultanées admises par adresse (16 par défaut ; mesures).\n"
    "--fils-acceptation N : fils qui acceptent les connexions (2 par défaut ; mesures).\n";

json::object run_line(const quorix::host::CommandTable& table, std::string_view line) {
  // Decoded exactly as the window decodes the page's calls.
  const auto decoded = quorix::host::decode_bridge_call(line);
  if (const auto* error = std::get_if<quorix::host::BridgeError>(&decoded)) {
    if (*error == quorix::host::BridgeError::NoCommand) return {{"ok", false}, {"erreur", "Champ \"commande\" manquant"}};
    return {{"ok", false}, {"erreur", "Ligne JSON invalide : un objet {\"commande\", \"args\"} est attendu"}};
  }
  const auto& call = std::get<quorix::host::BridgeCall>(decoded);
  const auto result = table.invoke(call.command, call.args);
  if (!result.ok) return {{"ok", false}, {"erreur", result.error}};
  return {{"ok", true}, {"resultat", result.value}};
}

}  // namespace

int main(int argc, char** argv) {
  quorix::lan::LanOptions options;
  options.bind_address = "127.0.0.1";
  options.assets = &quorix::host::embedded_assets();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--bind" && i + 1 < argc) {
      options.bind_address = argv[++i];
    } else if (arg == "--hote-autorise" && i + 1 < argc) {
      options.allowed_host_names.emplace_back(argv[++i]);
    } else if (arg == "--connexions-par-pair" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
      options.max_connections_per_peer = static_cast<std::size_t>(std::atoi(argv[++i]));
    } else if (arg == "--fils-acceptation" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
      options.accept_threads = static_cast<std::size_t>(std::atoi(argv[++i]));
    } else {
      std::cerr << kUsage;
      return arg == "--help" || arg == "-h" ? EXIT_SUCCESS : EXIT_FAILURE;
    }
  }

  // Never beside a program using the same data folder: its state file would be written over.
  const auto folder_lock = quorix::lan::lock_data_folder(options.data_folder());
  if (folder_lock.held_elsewhere) {
    std::cerr << quorix::lan::folder_in_use_text(folder_lock.folder) << '\n';
    return EXIT_FAILURE;
  }
  quorix::lan::WifiRuntime runtime(std::move(options));
  quorix::host::CommandTable table;
  quorix::lan::register_lan_commands(table, runtime);

  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << json::serialize(run_line(table, line)) << '\n' << std::flush;
  }
  runtime.stop();
  return EXIT_SUCCESS;
}
