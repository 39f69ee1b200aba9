// Secure random bytes on Linux: getrandom, which blocks only until the pool is first seeded.
#include <sys/random.h>

#include <cerrno>

#include "system/random.hpp"

namespace quorix::system {

bool secure_random_bytes(std::span<std::uint8_t> bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const auto n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    filled += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace quorix::system
