#include "commands/lan_commands.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace quorix::lan {
namespace {

using host::ArgType;
using host::CommandArgs;
using host::CommandResult;

/// JSON results travel as text; the interface parses them.
CommandResult as_text(const json::object& document) { return CommandResult::success(json::string(json::serialize(document))); }

CommandResult published_answer(const std::variant<Published, std::string>& published) {
  if (const auto* error = std::get_if<std::string>(&published)) return CommandResult::failure(*error);
  const auto& p = std::get<Published>(published);
  return as_text(json::object{{"ok", true}, {"revision", p.revision}, {"publication", p.publication}});
}

}  // namespace

void register_lan_commands(host::CommandTable& table, WifiRuntime& runtime) {
  table.add("demarrer_serveur_wifi", {{"port", ArgType::Number}, {"snapshotJson", ArgType::Text}},
            [&runtime](const CommandArgs& args) {
              // The bridge only knows numbers: the 16-bit port is checked here, before anything runs.
              const double port = args.number("port");
              if (!(port >= 0 && port <= 65535) || std::floor(port) != port) {
                return CommandResult::failure(
                    "Argument invalide pour demarrer_serveur_wifi : port doit être un entier de 0 à 65535");
              }
              auto started = runtime.start(static_cast<std::uint16_t>(port), args.text("snapshotJson"));
              if (auto* error = std::get_if<std::string>(&started)) return CommandResult::failure(*error);
              return as_text(std::get<json::object>(started));
            });
  table.add("arreter_serveur_wifi", {}, [&runtime](const CommandArgs&) {
    runtime.stop();
    return CommandResult::success();
  });
  table.add("etat_serveur_wifi", {}, [&runtime](const CommandArgs&) { return as_text(runtime.status()); });
  table.add("maj_snapshot_wifi", {{"snapshotJson", ArgType::Text}}, [&runtime](const CommandArgs& args) {
    return published_answer(runtime.publish_snapshot(args.text("snapshotJson")));
  });
  // Only the records changed since the publication named: a cycle that took in a few changes
  // hands over those, not every table.
  table.add("appliquer_changements_wifi", {{"changementsJson", ArgType::Text}}, [&runtime](const CommandArgs& args) {
    return published_answer(runtime.publish_changes(args.text("changementsJson")));
  });
  table.add("tirer_mutations_wifi", {}, [&runtime](const CommandArgs&) { return as_text(runtime.pull()); });
  // The main device has stored what it pulled: those changes may leave the queue and the state file.
  table.add("acquitter_mutations_wifi", {{"opUuidsJson", ArgType::Text}}, [&runtime](const CommandArgs& args) {
    std::error_code ec;
    const auto parsed = json::parse(args.text("opUuidsJson"), ec);
    if (ec || !parsed.is_array()) {
      return CommandResult::failure("Liste d'opérations invalide : un tableau JSON de textes est attendu");
    }
    std::vector<std::string> ids;
    for (const auto& v : parsed.get_array()) {
      if (v.is_string()) ids.emplace_back(v.get_string());
    }
    return as_text(json::object{{"ok", true}, {"retirees", runtime.acknowledge(ids)}});
  });
  table.add("revoquer_session_wifi", {{"token", ArgType::Text}}, [&runtime](const CommandArgs& args) {
    runtime.revoke(args.text("token"));
    return CommandResult::success();
  });
}

}  // namespace quorix::lan
