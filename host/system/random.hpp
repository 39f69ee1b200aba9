// The operating system's cryptographically secure random source.
#pragma once

#include <cstdint>
#include <span>

namespace quorix::system {

/// Fills the bytes; false when no secure source answered (the bytes are then not to be used).
bool secure_random_bytes(std::span<std::uint8_t> bytes);

}  // namespace quorix::system
