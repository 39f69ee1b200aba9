// What the window's view may show itself, and what it must refuse.
#pragma once

#include <string_view>

namespace quorix::host {

/// True for our own origin and the documents the page makes inside it (blob: of our origin, and
/// the print frame's about:srcdoc, which can only be a frame). A data: or any other about:
/// document is refused like a foreign site: shown at the top it would receive the host bridge.
bool is_internal_navigation(std::string_view uri, std::string_view own_origin);

}  // namespace quorix::host
