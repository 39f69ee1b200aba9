/*
 * Runs the child with CreateProcessW: it gets the read end of one anonymous pipe as standard
 * input, the write end of another as standard output, and the test's own standard error. Only the
 * child's pipe ends stay inheritable. The command line is the program path and each argument, each
 * in double quotes. Output is read in blocks into a buffer in Handles and split into lines there.
 * LOCALAPPDATA is set in this process around CreateProcessW, because a null environment argument
 * gives the child a copy of the current one.
 */
#include <windows.h>

#include <utility>

#include "support/child_process.hpp"
#include "system/environment.hpp"

namespace quorix::lan::testing {

struct ChildProcess::Handles {
  PROCESS_INFORMATION process{};
  HANDLE to = nullptr;
  HANDLE from = nullptr;
  // Bytes read past the last returned line, kept for the next read_line call.
  std::string buffered;
};

namespace {

std::wstring quoted(const std::wstring& word) {
  std::wstring out = L"\"";
  for (const wchar_t c : word) {
    // Only double quotes are escaped, with a backslash: a"b becomes "a\"b".
    if (c == L'"') out += L'\\';
    out += c;
  }
  return out + L"\"";
}

std::filesystem::path beside_this_program(const std::string& program) {
  const std::filesystem::path given(program);
  // A program given with a folder is used as is; otherwise the folder of the running test
  // executable is put before it.
  if (given.has_parent_path()) return given;
  wchar_t self[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(std::wstring(self, n)).parent_path() / given;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& data_folder)
    : handles_(new Handles) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE child_in = nullptr, child_out = nullptr;
  if (!::CreatePipe(&child_in, &handles_->to, &inherit, 0) || !::CreatePipe(&handles_->from, &child_out, &inherit, 0)) {
    return;
  }
  // Only the child's ends are inherited.
  ::SetHandleInformation(handles_->to, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(handles_->from, HANDLE_FLAG_INHERIT, 0);
  const auto path = beside_this_program(program);
  std::wstring command = quoted(path.wstring());
  // Each argument is decoded as UTF-8, so non-ASCII arguments reach the child as the right wide
  // characters.
  for (const auto& a : args) command += L" " + quoted(std::filesystem::path(std::u8string(a.begin(), a.end())).wstring());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in;
  startup.hStdOutput = child_out;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  const auto saved = system::environment_path("LOCALAPPDATA");
  system::set_environment("LOCALAPPDATA", data_folder);
  if (!::CreateProcessW(path.wstring().c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &handles_->process)) {
    // Zeroed on failure so started() is false and the destructor skips the wait and the handle
    // closing.
    handles_->process = {};
  }
  system::set_environment("LOCALAPPDATA", saved);
  ::CloseHandle(child_in);
  ::CloseHandle(child_out);
}

ChildProcess::~ChildProcess() {
  if (handles_->to != nullptr) ::CloseHandle(handles_->to);
  if (handles_->from != nullptr) ::CloseHandle(handles_->from);
  // Waits at most ten seconds for the child before closing its process and thread handles.
  if (handles_->process.hProcess != nullptr) {
    ::WaitForSingleObject(handles_->process.hProcess, 10000);
    ::CloseHandle(handles_->process.hProcess);
    ::CloseHandle(handles_->process.hThread);
  }
  delete handles_;
}

bool ChildProcess::started() const { return handles_->process.hProcess != nullptr; }

void ChildProcess::write_line(const std::string& line) {
  const std::string bytes = line + "\n";
  DWORD written = 0;
  ::WriteFile(handles_->to, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::optional<std::string> ChildProcess::read_line() {
  for (;;) {
    if (const auto end = handles_->buffered.find('\n'); end != std::string::npos) {
      std::string line = handles_->buffered.substr(0, end);
      handles_->buffered.erase(0, end + 1);
      // A carriage return before the line feed is dropped, so CRLF and LF output give the same
      // lines.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    char chunk[4096];
    DWORD n = 0;
    // A failed read or zero bytes means end of output: a leftover partial line is returned first,
    // and nullopt comes only on the next call.
    if (!::ReadFile(handles_->from, chunk, sizeof chunk, &n, nullptr) || n == 0) {
      if (handles_->buffered.empty()) return std::nullopt;
      return std::exchange(handles_->buffered, {});
    }
    handles_->buffered.append(chunk, n);
  }
}

int ChildProcess::finish() {
  ::CloseHandle(handles_->to);
  handles_->to = nullptr;
  // The child has 30 seconds to exit after its input closes; on timeout -1 is returned and the
  // exit code is not read.
  if (::WaitForSingleObject(handles_->process.hProcess, 30000) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  ::GetExitCodeProcess(handles_->process.hProcess, &code);
  return static_cast<int>(code);
}

}  // namespace quorix::lan::testing
