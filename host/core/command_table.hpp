// The host command table: every command the page may invoke, with its typed arguments.
// A call names a command and carries one JSON object; arguments are checked and converted
// before the command runs, so a handler never sees a missing or mistyped value.
#pragma once

#include <boost/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::host {

enum class ArgType { Text, Number, Boolean };

struct ArgSpec {
  std::string name;  // camelCase, as the page sends it
  ArgType type;
};

/// Checked arguments, read in place (a snapshot argument can weigh megabytes: no copies).
/// Accessors are only called for arguments the command declared, which invoke() has checked.
class CommandArgs {
 public:
  explicit CommandArgs(const boost::json::object& values) : values_(values) {}
  std::string_view text(std::string_view name) const;
  double number(std::string_view name) const;
  bool boolean(std::string_view name) const;

 private:
  const boost::json::object& values_;
};

/// A command's outcome: a JSON value, or a French sentence for the user.
struct CommandResult {
  bool ok = true;
  boost::json::value value;
  std::string error;

  static CommandResult success(boost::json::value v = nullptr) { return {true, std::move(v), {}}; }
  static CommandResult failure(std::string message) { return {false, nullptr, std::move(message)}; }
};

using CommandHandler = std::function<CommandResult(const CommandArgs&)>;

class CommandTable {
 public:
  /// Registers a command; a second registration under the same name replaces the first.
  void add(std::string name, std::vector<ArgSpec> args, CommandHandler handler);
  bool contains(std::string_view name) const;
  std::vector<std::string> names() const;

  /// Checks and converts the arguments, then runs the command. Never throws.
  CommandResult invoke(std::string_view name, const boost::json::value& args) const;

 private:
  struct Entry {
    std::vector<ArgSpec> args;
    CommandHandler handler;
  };
  std::map<std::string, Entry, std::less<>> commands_;
};

}  // namespace quorix::host
