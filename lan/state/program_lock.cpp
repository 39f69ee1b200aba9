/*
 * Works out where a data folder's lock file goes and tries to take it, recording the folder and
 * whether another copy already holds it, and supplies the two French messages shown when the
 * program is already open or the folder is busy.
 */
#include "state/program_lock.hpp"

#include "state/state_file.hpp"
#include "system/paths.hpp"

namespace quorix::lan {

// With the default package id the state file is <data>/QUORIX/com.quorix.app/wifi_state.json, so
// two parent_path() calls give <data>/QUORIX and the lock is <data>/QUORIX/programme.lock.
std::filesystem::path program_lock_path(const std::filesystem::path& data_folder) {
  // Above the package folders: whichever package the main device names, one program per folder.
  return state_file_path(data_folder, kDefaultPackageId).parent_path().parent_path() / "programme.lock";
}

ProgramLock lock_data_folder(const std::optional<std::filesystem::path>& data_folder) {
  ProgramLock result;
  // Without a data folder the result keeps an empty lock, an empty folder and held_elsewhere
  // false, so the caller runs without a lock.
  if (!data_folder) return result;
  const auto path = program_lock_path(*data_folder);
  // The shown folder is the lock file's own folder, <data>/QUORIX, not the package folder.
  result.folder = system::path_to_utf8(path.parent_path());
  auto attempt = system::try_lock_file(path);
  result.lock = std::move(attempt.lock);
  result.held_elsewhere = attempt.held_elsewhere;
  return result;
}

std::string already_open_text() {
  return "QUORIX Réclamia Pro est déjà ouvert sur cet ordinateur : sa fenêtre a été ramenée au premier plan. "
         "Un seul exemplaire du programme peut utiliser ses données à la fois.";
}

std::string folder_in_use_text(const std::string& folder) {
  return "Le dossier de données « " + folder +
         " » est déjà utilisé par un programme QUORIX ouvert sur cet ordinateur : fermez-le avant de relancer "
         "cet outil (deux programmes sur les mêmes données perdraient des modifications).";
}

}  // namespace quorix::lan
