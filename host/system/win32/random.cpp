// Secure random bytes on Windows: the system's preferred generator (BCryptGenRandom).
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>

#include "system/random.hpp"

namespace quorix::system {

bool secure_random_bytes(std::span<std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (::BCryptGenRandom(nullptr, bytes.data(), chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0) return false;
    bytes = bytes.subspan(chunk);
  }
  return true;
}

}  // namespace quorix::system
