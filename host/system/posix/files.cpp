// Crash-safe file writes on POSIX: a new file beside the target, fsync, rename over it, then
// fsync the folder so the rename itself survives a crash.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "system/files.hpp"

namespace quorix::system {
namespace {

/// Writes everything to a new file; false with errno set on failure.
bool write_new_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  while (!bytes.empty()) {
    const auto n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int saved = n < 0 ? errno : EIO;
      ::close(fd);
      errno = saved;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  if (::fsync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return false;
  }
  return ::close(fd) == 0;
}

/// Puts the folder's entries on disk: after a rename, until the folder is synced a crash may bring
/// back the old file (or none) even though the new one's bytes are on disk. A file system that
/// cannot sync a folder (EINVAL) keeps its entries some other way.
bool sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return synced;
}

}  // namespace

std::error_code replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                             FileAccess access) {
  // Hidden, and unique per process and write: two writers never share a temporary file.
  static std::atomic<std::uint64_t> counter{0};
  const auto temp = target.parent_path() / ("." + target.filename().string() + ".tmp-" +
                                            std::to_string(process_id()) + "-" + std::to_string(++counter));
  const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
  if (!write_new_file(temp, bytes, mode) || ::rename(temp.c_str(), target.c_str()) != 0) {
    const std::error_code why(errno, std::generic_category());
    ::unlink(temp.c_str());
    return why;
  }
  if (!sync_folder(target.parent_path())) return {errno, std::generic_category()};
  return {};
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (handle_ != kNone) ::close(static_cast<int>(handle_));
    handle_ = other.handle_;
    other.handle_ = kNone;
  }
  return *this;
}

FileLock::~FileLock() {
  if (handle_ != kNone) ::close(static_cast<int>(handle_));  // closing gives the lock back
}

LockAttempt try_lock_file(const std::filesystem::path& file) {
  LockAttempt attempt;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    attempt.error = {errno, std::generic_category()};
    return attempt;
  }
  // A lock of the open file, not of the process: a second open in this process is refused too.
  int taken;
  do {
    taken = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (taken != 0 && errno == EINTR);
  if (taken != 0) {
    if (errno == EWOULDBLOCK) attempt.held_elsewhere = true;
    else attempt.error = {errno, std::generic_category()};
    ::close(fd);
    return attempt;
  }
  attempt.lock.handle_ = fd;
  return attempt;
}

void restrict_folder_to_owner(const std::filesystem::path& folder) { ::chmod(folder.c_str(), 0700); }

std::uint64_t process_id() { return static_cast<std::uint64_t>(::getpid()); }

}  // namespace quorix::system
