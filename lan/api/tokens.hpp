// Session tokens from the operating system's secure random source.
#pragma once

#include <string>

namespace quorix::lan::api {

/// 32 random bytes as 64 lowercase hexadecimal characters. Throws when no secure source answers.
std::string new_session_token();

}  // namespace quorix::lan::api
