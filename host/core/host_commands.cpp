/*
 * Registers two commands on the table, each lambda holding its own copy of the LocalMachine. The
 * save command reads its four checked arguments, resolves the Documents folder through folders()
 * on every call, saves, and answers the saved path as a JSON string. The link command defers to
 * open_external_url.
 */
#include "core/host_commands.hpp"

#include "core/external_links.hpp"
#include "core/utf8.hpp"

namespace quorix::host {

void register_local_commands(CommandTable& table, LocalMachine machine) {
  table.add("enregistrer_fichier_local",
            {{"dossierApp", ArgType::Text},
             {"nomFichier", ArgType::Text},
             {"contenuBase64", ArgType::Text},
             {"ouvrirApres", ArgType::Boolean}},
            [machine](const CommandArgs& args) {
              // The accessors are safe to call here because all four names are declared above, so
              // invoke has already checked them.
              const SaveRequest request{std::string(args.text("dossierApp")), std::string(args.text("nomFichier")),
                                        std::string(args.text("contenuBase64")), args.boolean("ouvrirApres")};
              // folders() is called on every save, so a changed environment is seen without
              // registering again.
              const auto outcome = save_local_file(request, resolve_documents_dir(machine.folders()), machine.launcher);
              if (!outcome.ok) return CommandResult::failure(outcome.path_or_error);
              // The path is passed through to_valid_utf8 before it becomes a JSON string.
              return CommandResult::success(boost::json::string(to_valid_utf8(outcome.path_or_error)));
            });
  table.add("ouvrir_url_externe", {{"url", ArgType::Text}}, [machine](const CommandArgs& args) {
    // nullopt means the address was opened; the command then answers null.
    if (auto error = open_external_url(args.text("url"), machine.launcher)) return CommandResult::failure(*error);
    return CommandResult::success();
  });
}

}  // namespace quorix::host
