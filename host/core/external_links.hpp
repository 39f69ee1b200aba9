// Which external addresses the program may open in the user's default browser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/local_files.hpp"

namespace quorix::host {

inline constexpr std::string_view kRefusedLinkMessage =
    "Seule l'ouverture volontaire de WhatsApp ou des Pass officiels QUORIX est autorisée.";

/// True only for WhatsApp click-to-chat addresses and the publisher's pages; the comparison is on
/// exact bytes, so "HTTPS://" or "http://" never pass.
bool is_allowed_external_url(std::string_view url);

/// Opens an allowed address; answers the French error text on refusal or launch failure.
std::optional<std::string> open_external_url(std::string_view url, const Launcher& launcher);

}  // namespace quorix::host
