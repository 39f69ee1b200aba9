/*
 * Runs the child through posix_spawn with two O_CLOEXEC pipes whose child ends become its
 * descriptors 0 and 1. The test keeps the other ends as stdio streams. LOCALAPPDATA is changed in
 * this process only around the spawn, because the child copies environ at that moment. finish
 * closes input and reaps the child, and the destructor waits only for a child not yet reaped.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "support/child_process.hpp"
#include "system/environment.hpp"

extern char** environ;

namespace quorix::lan::testing {

struct ChildProcess::Handles {
  pid_t pid = -1;
  FILE* to = nullptr;
  FILE* from = nullptr;
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& data_folder)
    : handles_(new Handles) {
  int in[2], out[2];
  // If a pipe cannot be made, pid stays -1, so started() reports false.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  const auto saved = system::environment_path("LOCALAPPDATA");
  system::set_environment("LOCALAPPDATA", data_folder);
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // program is passed to posix_spawn as given, with no PATH search; a failed spawn leaves pid at
  // -1.
  if (posix_spawn(&handles_->pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) handles_->pid = -1;
  system::set_environment("LOCALAPPDATA", saved);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  // The parent's copies of the child ends are closed just before this, so the child sees end of
  // input once `to` is closed, and read_line sees end of output once the child exits.
  handles_->to = ::fdopen(in[1], "w");
  handles_->from = ::fdopen(out[0], "r");
}

ChildProcess::~ChildProcess() {
  if (handles_->to != nullptr) std::fclose(handles_->to);
  if (handles_->from != nullptr) std::fclose(handles_->from);
  if (handles_->pid > 0) ::waitpid(handles_->pid, nullptr, 0);
  delete handles_;
}

bool ChildProcess::started() const { return handles_->pid > 0; }

void ChildProcess::write_line(const std::string& line) {
  std::fputs((line + "\n").c_str(), handles_->to);
  std::fflush(handles_->to);
}

std::optional<std::string> ChildProcess::read_line() {
  std::string line;
  for (int c; (c = std::fgetc(handles_->from)) != EOF;) {
    if (c == '\n') return line;
    line.push_back(static_cast<char>(c));
  }
  // Output ending without a line feed still yields its last partial line; only an empty remainder
  // becomes nullopt.
  return line.empty() ? std::nullopt : std::optional<std::string>(line);
}

int ChildProcess::finish() {
  std::fclose(handles_->to);
  handles_->to = nullptr;
  int status = 0;
  ::waitpid(handles_->pid, &status, 0);
  // Reset so the destructor does not wait again for a child already reaped.
  handles_->pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quorix::lan::testing
