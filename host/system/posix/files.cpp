// Crash-safe file writes on POSIX: a new file beside the target, fsync, rename over it.
#include <fcntl.h>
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
  return {};
}

void restrict_folder_to_owner(const std::filesystem::path& folder) { ::chmod(folder.c_str(), 0700); }

std::uint64_t process_id() { return static_cast<std::uint64_t>(::getpid()); }

}  // namespace quorix::system
