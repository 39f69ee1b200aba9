/*
 * A URI counts as internal when it sits under our origin followed by "/", is a blob: under that
 * same prefix, or is exactly about:srcdoc.
 */
#include "core/navigation.hpp"

#include <string>

namespace quorix::host {

bool is_internal_navigation(std::string_view uri, std::string_view own_origin) {
  const std::string own = std::string(own_origin) + "/";
  return uri.starts_with(own) || uri.starts_with("blob:" + own) || uri == "about:srcdoc";
}

}  // namespace quorix::host
