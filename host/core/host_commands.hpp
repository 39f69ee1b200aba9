// The host commands that touch the local machine: saving a file and opening an allowed link.
#pragma once

#include <functional>

#include "core/command_table.hpp"
#include "core/local_files.hpp"

namespace quorix::host {

struct LocalMachine {
  std::function<FolderEnvironment()> folders;  // read at each call: the environment may change
  Launcher launcher;
};

/// Registers `enregistrer_fichier_local` and `ouvrir_url_externe`.
void register_local_commands(CommandTable& table, LocalMachine machine);

}  // namespace quorix::host
