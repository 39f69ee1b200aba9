// QUORIX Réclamia Pro: the desktop program's entry. Builds the shared state and the host command
// table, then opens the main window on the embedded interface and runs until it closes.
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "commands/lan_commands.hpp"
#include "core/asset_table.hpp"
#include "core/command_table.hpp"
#include "core/host_commands.hpp"
#include "platform/shell.hpp"
#include "server/wifi_runtime.hpp"

namespace {

/// Tests set this to let a WebDriver drive the window; never on in normal use.
bool automation_requested() {
  const char* v = std::getenv("QUORIX_AUTOMATION");
  return v != nullptr && std::string_view(v) == "1";
}

/// End-to-end tests only (honoured under automation alone): the LAN server listens on loopback and
/// answers the name the test browser maps to it, so a phone can be played on this machine
/// without opening a port to the network. Normal runs keep every interface and the usual names.
void apply_automation_lan_settings(quorix::lan::LanOptions& options) {
  if (const char* bind = std::getenv("QUORIX_AUTOMATION_LAN_BIND"); bind != nullptr && *bind != '\0') {
    options.bind_address = bind;
  }
  if (const char* name = std::getenv("QUORIX_AUTOMATION_LAN_HOST"); name != nullptr && *name != '\0') {
    options.allowed_host_names.emplace_back(name);
  }
}

}  // namespace

int main() {
  try {
    // First: the LAN runtime lives for the whole process and outlives the command table using it.
    quorix::lan::LanOptions lan_options;
    lan_options.assets = &quorix::host::embedded_assets();
    if (automation_requested()) apply_automation_lan_settings(lan_options);
    quorix::lan::WifiRuntime wifi(std::move(lan_options));
    quorix::host::CommandTable commands;
    const auto launcher = quorix::platform::default_launcher();
    quorix::host::register_local_commands(commands, {quorix::platform::current_folders, launcher});
    quorix::lan::register_lan_commands(commands, wifi);

    quorix::platform::ShellOptions options;
    options.assets = &quorix::host::embedded_assets();
    options.commands = &commands;
    options.launcher = launcher;
    options.automation = automation_requested();
    quorix::platform::create_window_shell(std::move(options))->run();
    return EXIT_SUCCESS;
  } catch (const std::exception& e) {
    quorix::platform::report_start_failure(std::string("Erreur au démarrage de l'application QUORIX : ") + e.what());
    return EXIT_FAILURE;
  }
}
