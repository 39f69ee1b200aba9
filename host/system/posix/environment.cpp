// The environment on POSIX: bytes, taken as UTF-8.
#include <cstdlib>

#include "system/environment.hpp"

namespace quorix::system {

// An empty value reads as unset, so a variable set to "" is treated like one never set; the text
// is copied out because later environment changes may reuse getenv's storage.
std::optional<std::string> environment_text(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

// The bytes go into the path unchanged: on POSIX a path is bytes, so no encoding step can alter
// them.
std::optional<std::filesystem::path> environment_path(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::filesystem::path(v);
}

// The 1 makes setenv replace a value already set.
void set_environment(const char* name, const std::optional<std::filesystem::path>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

}  // namespace quorix::system
