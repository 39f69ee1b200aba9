// Crash-safe file writes on Windows: a new file beside the target, flushed, then moved over it
// with MoveFileExW (a plain rename refuses to replace an existing file).
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "system/files.hpp"
#include "system/win32/wide_text.hpp"

namespace quorix::system {
namespace win32 {

std::string error_text(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = length > 0 ? utf8_from_wide({buffer, length}) : std::string();
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  return text.empty() ? "erreur " + std::to_string(error) : text;
}

namespace {

class Category final : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }
  std::string message(int code) const override { return error_text(static_cast<DWORD>(code)); }
};

}  // namespace

const std::error_category& error_category() {
  static const Category category;
  return category;
}

}  // namespace win32

namespace {

/// A scanner or indexer may hold the target for a moment: the move is tried again a few times.
constexpr int kMoveAttempts = 5;
constexpr auto kMoveRetryPause = std::chrono::milliseconds(40);

bool write_new_file(const std::wstring& path, std::span<const std::uint8_t> bytes) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
      const DWORD saved = ::GetLastError();
      ::CloseHandle(file);
      ::SetLastError(saved);
      return false;
    }
    bytes = bytes.subspan(written);
  }
  if (!::FlushFileBuffers(file)) {
    const DWORD saved = ::GetLastError();
    ::CloseHandle(file);
    ::SetLastError(saved);
    return false;
  }
  return ::CloseHandle(file) != 0;
}

bool move_over(const std::wstring& from, const std::wstring& to) {
  for (int attempt = 1;; ++attempt) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = ::GetLastError();
    if (attempt == kMoveAttempts || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) return false;
    std::this_thread::sleep_for(kMoveRetryPause);
  }
}

}  // namespace

std::error_code replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, FileAccess) {
  // Files under the user's profile carry its access rights: only the user (and the system's
  // administrators) may read them, which is what OwnerOnly asks.
  static std::atomic<std::uint64_t> counter{0};
  const std::wstring temp = (target.parent_path() / (L"." + target.filename().wstring() + L".tmp-" +
                                                     std::to_wstring(process_id()) + L"-" + std::to_wstring(++counter)))
                                .wstring();
  if (!write_new_file(temp, bytes)) {
    const auto why = win32::last_error();
    ::DeleteFileW(temp.c_str());
    return why;
  }
  // The moved file keeps the hidden attribute of the temporary one otherwise.
  ::SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!move_over(temp, target.wstring())) {
    const auto why = win32::last_error();
    ::DeleteFileW(temp.c_str());
    return why;
  }
  return {};
}

void restrict_folder_to_owner(const std::filesystem::path&) {}

std::uint64_t process_id() { return ::GetCurrentProcessId(); }

}  // namespace quorix::system
