// A program started by a test with its standard input and output connected to the test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorix::lan::testing {

class ChildProcess {
 public:
  /// Starts `program` (a name without folder is looked up beside the test program) with the
  /// arguments, LOCALAPPDATA set to `data_folder` for it alone.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::filesystem::path& data_folder);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const;
  /// Writes the line and a line feed.
  void write_line(const std::string& line);
  /// The next line it writes, without its line feed; nullopt at the end of its output.
  std::optional<std::string> read_line();
  /// Ends its standard input and waits for it: the exit status, -1 when it did not exit normally.
  int finish();

  struct Handles;

 private:
  Handles* handles_;
};

}  // namespace quorix::lan::testing
