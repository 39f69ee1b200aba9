// The seam between the portable host and a platform's window shell. A platform provides one
// WindowShell backend (here GTK 3 + WebKitGTK) plus the machine facts the file commands need.
#pragma once

#include <memory>
#include <string>

#include "core/asset_table.hpp"
#include "core/command_table.hpp"
#include "core/local_files.hpp"

namespace quorix::platform {

struct ShellOptions {
  const host::AssetTable* assets = nullptr;      // the embedded interface
  const host::CommandTable* commands = nullptr;  // every invoke call goes here
  host::Launcher launcher;                       // for allowed links clicked inside the page
  bool automation = false;                       // let a WebDriver drive the window (tests only)
};

/// Thrown when the shell cannot start (no display, webview failure).
struct ShellStartError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WindowShell {
 public:
  virtual ~WindowShell() = default;
  /// Opens the main window on the start page and runs the event loop until it closes.
  void run() { run_impl(); }

 protected:
  virtual void run_impl() = 0;
};

/// Creates this platform's shell; throws ShellStartError when it cannot.
std::unique_ptr<WindowShell> create_window_shell(ShellOptions options);

/// The user's folders as this platform sees them now.
host::FolderEnvironment current_folders();

/// Opens files and addresses with the desktop's default application, without a shell or waiting.
host::Launcher default_launcher();

/// Tells the user the program could not start ("Erreur au démarrage de l'application QUORIX : …").
void report_start_failure(const std::string& message);

}  // namespace quorix::platform
