// Machine facts on Windows: the user's folders (Documents through the known-folder API) and
// opening documents and links with their default program through ShellExecuteW, without a
// command interpreter between the page's text and the system.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <iostream>

#include "platform/shell.hpp"
#include "system/environment.hpp"
#include "system/paths.hpp"

namespace quorix::platform {

host::FolderEnvironment current_folders() {
  host::FolderEnvironment env;
  // USERPROFILE of the caller's choosing (tests) wins, as HOME does on Linux: without it the
  // files go directly under LOCALAPPDATA.
  env.home = system::environment_path("USERPROFILE");
  if (env.home) {
    PWSTR documents = nullptr;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &documents))) {
      env.documents = std::filesystem::path(documents);
    }
    ::CoTaskMemFree(documents);
  }
  env.data_home = system::environment_path("LOCALAPPDATA");
  std::error_code ec;
  env.temp = std::filesystem::temp_directory_path(ec);
  return env;
}

host::Launcher default_launcher() {
  return [](std::string_view target, bool) -> std::optional<std::string> {
    const auto wide = system::path_from_utf8(target).wstring();
    // The system's association for the file type or the https scheme; nothing is parsed by a shell.
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return std::nullopt;
    return "ShellExecute a échoué (code " + std::to_string(result) + ")";
  };
}

void report_start_failure(const std::string& message) {
  std::cerr << message << std::endl;
  // Started from the Start menu there is nowhere the text could be read: show it.
  const HANDLE error_output = ::GetStdHandle(STD_ERROR_HANDLE);
  if (error_output == nullptr || error_output == INVALID_HANDLE_VALUE) {
    ::MessageBoxW(nullptr, system::path_from_utf8(message).wstring().c_str(), L"QUORIX Réclamia Pro",
                  MB_OK | MB_ICONERROR);
  }
}

}  // namespace quorix::platform
