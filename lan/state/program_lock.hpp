// One program per data folder: the window program and the LAN tool hold a lock on the folder of
// the state file for their whole life, so a second copy never writes over the first's state file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "system/files.hpp"

namespace quorix::lan {

/// <data folder>/QUORIX/programme.lock
std::filesystem::path program_lock_path(const std::filesystem::path& data_folder);

struct ProgramLock {
  system::FileLock lock;        // held for the program's life when taken
  bool held_elsewhere = false;  // another copy of the program uses this folder
  std::string folder;           // the folder, as shown to the user
};

/// Takes the lock of the data folder (none without a data folder). A lock that cannot be made
/// (a read-only folder) leaves the program to run: its state file could not be written either.
ProgramLock lock_data_folder(const std::optional<std::filesystem::path>& data_folder);

/// "QUORIX Réclamia Pro est déjà ouvert…" for the window program, and the LAN tool's refusal.
std::string already_open_text();
std::string folder_in_use_text(const std::string& folder);

}  // namespace quorix::lan
