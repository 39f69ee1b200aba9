// Finding the installed WebView2 runtime and creating its environment without Microsoft's
// WebView2Loader.dll (not shipped here): the runtime's registration, then its client library.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/win32/webview2_api.hpp"

namespace quorix::platform::win32 {

/// The Evergreen runtime's registration under EdgeUpdate\Clients (per machine or per user).
inline constexpr wchar_t kRuntimeClientKey[] =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

/// What the user reads when the runtime is missing: what it is and how to get it.
inline constexpr char kRuntimeAbsent[] =
    "le composant Microsoft Edge WebView2 Runtime est absent de cet ordinateur. Installez-le "
    "(programme « Evergreen Bootstrapper » de Microsoft, gratuit), puis relancez QUORIX Réclamia Pro.";

struct WebView2Runtime {
  std::wstring version;                // "120.0.2210.91"
  std::filesystem::path client_library;  // ...\EBWebView\x64\EmbeddedBrowserWebView.dll
};

/// The installed runtime, or nullopt when none is registered or its files are gone.
std::optional<WebView2Runtime> find_webview2_runtime();

/// Starts creating the environment (the handler is called later on this thread's message loop).
/// Uses WebView2Loader.dll when one lies beside the program, else the runtime's own client.
HRESULT create_webview2_environment(const WebView2Runtime& runtime, const std::filesystem::path& user_data_folder,
                                    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

}  // namespace quorix::platform::win32
