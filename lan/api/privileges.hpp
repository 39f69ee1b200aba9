// What each role receives of the published data beyond its own records.
#pragma once

#include <string_view>

#include "state/json_fields.hpp"

namespace quorix::lan::api {

/// True for the roles that sign the agency's documents: the owner and the managers.
bool signs_documents(std::string_view role);

/// The organisation identity as a collaborator of this role receives it. The signature and stamp
/// images go only to the roles that sign documents; for the others their documents keep the
/// place to sign by hand, as when no image was imported.
json::value structure_for_role(const json::value& structure, std::string_view role);

}  // namespace quorix::lan::api
