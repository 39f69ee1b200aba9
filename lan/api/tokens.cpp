/*
 * Turns 32 bytes from the system's secure random source into a 64-character token, each byte as
 * two lowercase hex digits, high nibble first; a failing source throws instead.
 */
#include "api/tokens.hpp"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "system/random.hpp"

namespace quorix::lan::api {
namespace {

constexpr std::size_t kTokenBytes = 32;

}  // namespace

std::string new_session_token() {
  std::array<std::uint8_t, kTokenBytes> bytes{};
  if (!system::secure_random_bytes(bytes)) throw std::runtime_error("source aléatoire indisponible");
  constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  token.reserve(kTokenBytes * 2);
  for (const auto b : bytes) {
    token.push_back(kHex[b >> 4]);
    token.push_back(kHex[b & 0x0f]);
  }
  return token;
}

}  // namespace quorix::lan::api
