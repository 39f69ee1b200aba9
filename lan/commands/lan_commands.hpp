// The LAN host commands, registered into the host command table beside the local ones.
#pragma once

#include "core/command_table.hpp"
#include "server/wifi_runtime.hpp"

namespace quorix::lan {

/// `demarrer_serveur_wifi`, `arreter_serveur_wifi`, `etat_serveur_wifi`, `maj_snapshot_wifi`,
/// `appliquer_changements_wifi`, `tirer_mutations_wifi`, `acquitter_mutations_wifi`,
/// `revoquer_session_wifi`. The runtime must outlive the table.
void register_lan_commands(host::CommandTable& table, WifiRuntime& runtime);

}  // namespace quorix::lan
