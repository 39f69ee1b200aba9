// Machine facts on Linux: XDG folders and launching the default application through GIO.
#include <gio/gio.h>
#include <glib.h>

#include <iostream>

#include "platform/shell.hpp"

namespace quorix::platform {
namespace {

std::optional<std::filesystem::path> env_path(const char* name) {
  const char* v = g_getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::filesystem::path(v);
}

}  // namespace

host::FolderEnvironment current_folders() {
  host::FolderEnvironment env;
  // A HOME of the caller's choosing (tests) must win over GLib's cached passwd entry.
  env.home = env_path("HOME");
  if (env.home) {
    if (const char* docs = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS); docs != nullptr && *docs != '\0') {
      env.documents = std::filesystem::path(docs);
    }
  }
  env.data_home = env_path("XDG_DATA_HOME");
  if (!env.data_home && env.home) env.data_home = *env.home / ".local" / "share";
  env.temp = g_get_tmp_dir();
  return env;
}

host::Launcher default_launcher() {
  return [](std::string_view target, bool is_file) -> std::optional<std::string> {
    std::string uri(target);
    GError* error = nullptr;
    if (is_file) {
      gchar* file_uri = g_filename_to_uri(uri.c_str(), nullptr, &error);
      if (file_uri == nullptr) {
        std::string message = error ? error->message : "chemin invalide";
        g_clear_error(&error);
        return message;
      }
      uri = file_uri;
      g_free(file_uri);
    }
    // GIO starts the handler registered for the scheme or file type; it does not wait for it.
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
      std::string message = error ? error->message : "lancement impossible";
      g_clear_error(&error);
      return message;
    }
    return std::nullopt;
  };
}

void report_start_failure(const std::string& message) { std::cerr << message << std::endl; }

}  // namespace quorix::platform
