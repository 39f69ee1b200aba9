// UTF-16 to and from UTF-8 for the Windows side, and the system's error texts in UTF-8.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <system_error>

namespace quorix::system::win32 {

inline std::string utf8_from_wide(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
  return out;
}

inline std::wstring wide_from_utf8(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
  return out;
}

/// The system's text for a Windows error code, in the user's language, as UTF-8 (the standard
/// library's would come in the ANSI code page).
std::string error_text(DWORD error);

/// Windows error codes whose messages are UTF-8.
const std::error_category& error_category();

inline std::error_code last_error() { return {static_cast<int>(::GetLastError()), error_category()}; }

}  // namespace quorix::system::win32
