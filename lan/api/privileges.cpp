#include "api/privileges.hpp"

#include <array>

namespace quorix::lan::api {
namespace {

/// The images that stand for the owner's own hand.
constexpr std::array<std::string_view, 2> kSignatureImages{"signatureDataUrl", "cachetDataUrl"};

}  // namespace

bool signs_documents(std::string_view role) { return role == "proprietaire" || role == "gestionnaire"; }

json::value structure_for_role(const json::value& structure, std::string_view role) {
  if (signs_documents(role) || !structure.is_object()) return structure;
  // Copied key by key, so the images (often hundreds of kilobytes) are never copied at all.
  json::object kept;
  for (const auto& kv : structure.get_object()) {
    const std::string_view key = kv.key();
    if (key != kSignatureImages[0] && key != kSignatureImages[1]) kept.emplace(key, kv.value());
  }
  return kept;
}

}  // namespace quorix::lan::api
