#include "core/utf8.hpp"

#include <glib.h>

namespace quorix::host {

std::string to_valid_utf8(std::string_view bytes) {
  gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

}  // namespace quorix::host
