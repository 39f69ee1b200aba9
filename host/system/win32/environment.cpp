// The environment on Windows: read and written in UTF-16, handed on as UTF-8 or as paths.
#include <windows.h>

#include <vector>

#include "system/environment.hpp"
#include "system/win32/wide_text.hpp"

namespace quorix::system {
namespace {

// GetEnvironmentVariableW returns the characters copied (no terminator) when the value fits, else
// the size needed including the terminator: a 300-character value gives 301 against 256, the
// buffer grows to 301, and the next call returns 300.
std::optional<std::wstring> wide_variable(const char* name) {
  const auto wide_name = win32::wide_from_utf8(name);
  std::vector<wchar_t> buffer(256);
  for (;;) {
    const DWORD size = ::GetEnvironmentVariableW(wide_name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    // A failed call also returns 0.
    if (size == 0) return std::nullopt;  // unset or empty
    if (size < buffer.size()) return std::wstring(buffer.data(), size);
    buffer.resize(size);
  }
}

}  // namespace

std::optional<std::string> environment_text(const char* name) {
  auto v = wide_variable(name);
  if (!v) return std::nullopt;
  return win32::utf8_from_wide(*v);
}

std::optional<std::filesystem::path> environment_path(const char* name) {
  auto v = wide_variable(name);
  if (!v) return std::nullopt;
  // The path is built from the UTF-16 text, so no code page touches it.
  return std::filesystem::path(*v);
}

void set_environment(const char* name, const std::optional<std::filesystem::path>& value) {
  // A null value pointer removes the variable.
  const auto wide_name = win32::wide_from_utf8(name);
  ::SetEnvironmentVariableW(wide_name.c_str(), value ? value->wstring().c_str() : nullptr);
}

}  // namespace quorix::system
