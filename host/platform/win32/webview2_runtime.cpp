#include "platform/win32/webview2_runtime.hpp"

#include <vector>

#include "platform/win32/environment_options.hpp"

namespace quorix::platform::win32 {
namespace {

std::optional<std::wstring> registry_text(HKEY root, REGSAM view, const wchar_t* name) {
  DWORD size = 0;
  const DWORD flags = RRF_RT_REG_SZ | (view == KEY_WOW64_32KEY ? RRF_SUBKEY_WOW6432KEY : 0);
  if (::RegGetValueW(root, kRuntimeClientKey, name, flags, nullptr, nullptr, &size) != ERROR_SUCCESS || size < 2) {
    return std::nullopt;
  }
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1);
  if (::RegGetValueW(root, kRuntimeClientKey, name, flags, nullptr, buffer.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(buffer.data());
}

std::filesystem::path program_files_x86() {
  wchar_t buffer[MAX_PATH];
  const DWORD n = ::GetEnvironmentVariableW(L"ProgramFiles(x86)", buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::filesystem::path(std::wstring(buffer, n)) : std::filesystem::path(L"C:\\Program Files (x86)");
}

// The runtime client's entry as Microsoft's loader calls it: (use the installed runtime's own
// loading, runtime kind 0 = installed, user data folder, options, handler). Not documented by
// Microsoft; the open reimplementations of the loader agree on it.
using ClientEntry = HRESULT(STDAPICALLTYPE*)(bool, int, PCWSTR, IUnknown*,
                                              ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);

/// A function a loaded library exports, as the type its maker gives it (FARPROC's own type says
/// nothing of the real one, so the cast goes through a plain function pointer).
template <typename Function>
Function exported(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

}  // namespace

std::optional<WebView2Runtime> find_webview2_runtime() {
  struct Place {
    HKEY root;
    REGSAM view;
  };
  for (const Place place : {Place{HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}, Place{HKEY_CURRENT_USER, 0}}) {
    const auto version = registry_text(place.root, place.view, L"pv");
    // An uninstalled runtime may leave its key with no version or "0.0.0.0".
    if (!version || version->empty() || *version == L"0.0.0.0") continue;
    const auto location = registry_text(place.root, place.view, L"location");
    const std::filesystem::path base = location ? std::filesystem::path(*location)
                                                : program_files_x86() / L"Microsoft" / L"EdgeWebView" / L"Application";
    auto client = base / *version / L"EBWebView" / L"x64" / L"EmbeddedBrowserWebView.dll";
    std::error_code ec;
    if (std::filesystem::exists(client, ec)) return WebView2Runtime{*version, std::move(client)};
  }
  return std::nullopt;
}

HRESULT create_webview2_environment(const WebView2Runtime& runtime, const std::filesystem::path& user_data_folder,
                                    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  auto* options = new EnvironmentOptions(runtime.version);
  HRESULT result = HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  wchar_t self[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  const auto loader = std::filesystem::path(std::wstring(self, n)).parent_path() / L"WebView2Loader.dll";
  if (HMODULE module = ::LoadLibraryExW(loader.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH); module != nullptr) {
    if (auto entry = exported<CreateCoreWebView2EnvironmentWithOptions>(module, "CreateCoreWebView2EnvironmentWithOptions")) {
      result = entry(nullptr, user_data_folder.c_str(), options, handler);
    }
  }
  if (FAILED(result)) {
    if (HMODULE client = ::LoadLibraryExW(runtime.client_library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
      if (auto entry = exported<ClientEntry>(client, "CreateWebViewEnvironmentWithOptionsInternal")) {
        result = entry(true, 0, user_data_folder.c_str(), options, handler);
      } else {
        result = HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
      }
    } else {
      result = HRESULT_FROM_WIN32(::GetLastError());
    }
  }
  options->Release();
  return result;
}

}  // namespace quorix::platform::win32
