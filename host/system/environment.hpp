// The process environment and the user's folders as the system names them, read as UTF-8
// whatever the platform's own encoding (Windows keeps them in UTF-16).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorix::system {

/// The variable's value as UTF-8; nullopt when unset or empty.
std::optional<std::string> environment_text(const char* name);

/// The variable's value as a path, read without loss of any character; nullopt when unset or empty.
std::optional<std::filesystem::path> environment_path(const char* name);

/// Sets (or with nullopt removes) a variable for this process and the programs it starts.
void set_environment(const char* name, const std::optional<std::filesystem::path>& value);

}  // namespace quorix::system
