/*
 * Maps command names to their declared arguments and handler. invoke finds the entry, turns null
 * arguments into an empty object, and checks that each declared argument is present, not null and
 * of its type. It then calls the handler with a CommandArgs view over the caller's object. Keys
 * that were not declared are ignored.
 */
#include "core/command_table.hpp"

#include <exception>

namespace quorix::host {
namespace {

// The French phrase placed in type error messages.
std::string type_name(ArgType type) {
  switch (type) {
    case ArgType::Text: return "un texte";
    case ArgType::Number: return "un nombre";
    case ArgType::Boolean: return "un booléen";
  }
  // Reached only for a value outside the three enumerators.
  return "?";
}

bool has_type(const boost::json::value& v, ArgType type) {
  switch (type) {
    case ArgType::Text: return v.is_string();
    case ArgType::Number: return v.is_number();
    case ArgType::Boolean: return v.is_bool();
  }
  return false;
}

}  // namespace

// at throws when the name is absent, and as_string throws when the value is not a string; invoke's
// checks rule out both for declared names.
std::string_view CommandArgs::text(std::string_view name) const { return values_.at(name).as_string(); }

// Integers and doubles alike become double: 150000 gives 150000.0.
double CommandArgs::number(std::string_view name) const { return values_.at(name).to_number<double>(); }

bool CommandArgs::boolean(std::string_view name) const { return values_.at(name).as_bool(); }

void CommandTable::add(std::string name, std::vector<ArgSpec> args, CommandHandler handler) {
  // operator[] overwrites any existing entry, giving the replace-on-duplicate rule.
  commands_[std::move(name)] = Entry{std::move(args), std::move(handler)};
}

// The transparent comparator lets a string_view be looked up without building a std::string.
bool CommandTable::contains(std::string_view name) const { return commands_.find(name) != commands_.end(); }

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> out;
  // Names come out in the map's key order, which is lexicographic.
  for (const auto& [name, entry] : commands_) out.push_back(name);
  return out;
}

CommandResult CommandTable::invoke(std::string_view name, const boost::json::value& args) const {
  const auto found = commands_.find(name);
  if (found == commands_.end()) return CommandResult::failure("Commande inconnue : " + std::string(name));
  const auto& [specs, handler] = found->second;

  // A command without arguments accepts null or an empty object; otherwise an object is required.
  static const boost::json::object kEmpty;
  // Static, so the pointer stays valid after this function returns, and null arguments are read as
  // an empty object.
  const boost::json::object* given = &kEmpty;
  if (args.is_object()) {
    given = &args.as_object();
  } else if (!args.is_null()) {
    return CommandResult::failure("Arguments invalides pour " + std::string(name) + " : un objet JSON est attendu");
  }

  for (const auto& spec : specs) {
    const auto* v = given->if_contains(spec.name);
    // An explicit null counts as missing, not as a wrong type.
    if (v == nullptr || v->is_null()) {
      return CommandResult::failure("Argument manquant pour " + std::string(name) + " : " + spec.name);
    }
    if (!has_type(*v, spec.type)) {
      return CommandResult::failure("Argument invalide pour " + std::string(name) + " : " + spec.name + " doit être " +
                                    type_name(spec.type));
    }
  }
  try {
    // given points either into the caller's args or at kEmpty, and both outlive the handler call.
    return handler(CommandArgs(*given));
  } catch (const std::exception& e) {
    return CommandResult::failure("Erreur interne de la commande " + std::string(name) + " : " + e.what());
  }
}

}  // namespace quorix::host
