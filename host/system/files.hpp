// Files written so that a crash or a full disk never leaves half of one, the same on every platform.
#pragma once

#include <cstdint>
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
/// place of `target` in one step: readers see the old file or the new one, never a part. On
/// failure the old file is left as it was, the temporary file is removed, and the error says why.
std::error_code replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                             FileAccess access);

inline std::error_code replace_file(const std::filesystem::path& target, std::string_view text, FileAccess access) {
  return replace_file(target, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, access);
}

/// Makes a folder the user's alone where the system has modes for it (best effort). On Windows a
/// folder under the user's profile already is.
void restrict_folder_to_owner(const std::filesystem::path& folder);

/// This process's id, for names that must not clash with another running copy.
std::uint64_t process_id();

}  // namespace quorix::system
