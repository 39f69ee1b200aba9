// Files written so that a crash or a full disk never leaves half of one, the same on every platform.
#pragma once

#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

namespace quorix::system {

enum class FileAccess {
  Shared,     // readable by the user's other programs (documents the user saves)
  OwnerOnly,  // the program's own secrets (session tokens): no one but the user
};

/// Writes the bytes to a temporary file beside `target`, flushes it to disk, then puts it in
/// place of `target` in one step: readers see the old file or the new one, never a part. Once it
/// returns without error the replacement itself is on disk too (the folder is synced on POSIX; on
/// Windows the move is written through). On failure the old file is left as it was, the temporary
/// file is removed, and the error says why.
std::error_code replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                             FileAccess access);

inline std::error_code replace_file(const std::filesystem::path& target, std::string_view text, FileAccess access) {
  return replace_file(target, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, access);
}

/// A lock on a file that one process at a time may hold, kept while this object lives; the system
/// gives it back when the process ends in any way, a crash included.
class FileLock {
 public:
  FileLock() = default;
  FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();
  bool held() const { return handle_ != kNone; }

 private:
  friend struct LockAttempt try_lock_file(const std::filesystem::path& file);
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // a descriptor on POSIX, a HANDLE on Windows
};

struct LockAttempt {
  FileLock lock;                // held when taken
  bool held_elsewhere = false;  // another process holds it
  std::error_code error;        // neither: why the file could not be locked
};

/// Takes the lock on `file` (created when missing, its folder too) without waiting.
LockAttempt try_lock_file(const std::filesystem::path& file);

/// Makes a folder the user's alone where the system has modes for it (best effort). On Windows a
/// folder under the user's profile already is.
void restrict_folder_to_owner(const std::filesystem::path& folder);

/// This process's id, for names that must not clash with another running copy.
std::uint64_t process_id();

}  // namespace quorix::system
