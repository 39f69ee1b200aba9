/*
 * Checks an address against fixed prefixes from the app configuration and, when it passes, hands
 * it to the launcher as a non-file target. Success is nullopt; every refusal or failure is a
 * French sentence.
 */
#include "core/external_links.hpp"

#include "quorix/app_config.hpp"

namespace quorix::host {

bool is_allowed_external_url(std::string_view url) {
  // A plain prefix test on bytes: no parsing and no case folding.
  if (url.starts_with(config::kWhatsappPrefix)) return true;
  for (const auto prefix : config::kPublisherPrefixes) {
    if (url.starts_with(prefix)) return true;
  }
  return false;
}

std::optional<std::string> open_external_url(std::string_view url, const Launcher& launcher) {
  if (!is_allowed_external_url(url)) return std::string(kRefusedLinkMessage);
  // Catches an empty std::function before it is called.
  if (!launcher) return std::string("Ouverture externe impossible : aucun lanceur disponible");
  // The launcher's own text follows the French prefix.
  if (auto error = launcher(url, false)) return "Ouverture externe impossible : " + *error;
  return std::nullopt;
}

}  // namespace quorix::host
