// The window shell on Windows: one Win32 window holding a WebView2 view. The embedded interface is
// served from memory under one fixed origin (https://app.localhost: a secure context whose storage
// never moves), page and host talk through web messages whose source is checked, and the page's
// last cycle runs before the window closes.
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <boost/json.hpp>

#include <string>

#include "core/external_links.hpp"
#include "core/navigation.hpp"
#include "core/web_messages.hpp"
#include "platform/shell.hpp"
#include "platform/win32/com_handlers.hpp"
#include "platform/win32/webview2_runtime.hpp"
#include "quorix/app_config.hpp"
#include "system/environment.hpp"
#include "system/paths.hpp"

namespace quorix::platform {
namespace {

using namespace win32;

constexpr wchar_t kWindowClass[] = L"QuorixReclamiaFenetre";
/// The window closes after this even when the page does not answer its last cycle.
constexpr UINT kBeforeCloseTimeoutMs = 5000;
// Id of the one timer this window sets: WM_TIMER closes the window only for this id, and close_now
// kills the timer by the same id.
constexpr UINT_PTR kBeforeCloseTimer = 1;

/// The embedded interface's origin: fixed, so IndexedDB and storage find the same data every run.
std::string own_origin() { return "https://" + std::string(config::kSchemeHost) + ".localhost"; }

// Converts UTF-8 text to the UTF-16 the runtime takes by building a filesystem path from it;
// narrow does the reverse for strings the runtime hands back.
std::wstring wide(std::string_view text) { return system::path_from_utf8(text).wstring(); }
std::string narrow(const std::wstring& text) { return system::path_to_utf8(std::filesystem::path(text)); }

/// Installed before any page script: a frozen `window.quorixHote.invoke(commande, args)` whose
/// promise settles with the host's answer of the same id (rejected with an Error carrying the
/// French text).
constexpr const char* kInvokeScript = R"JS((() => {
  const webview = window.chrome && window.chrome.webview;
  if (!webview) return;
  const pending = new Map();
  let next = 1;
  webview.addEventListener('message', (event) => {
    const m = event.data;
    if (!m || typeof m !== 'object' || !pending.has(m.id)) return;
    const { resolve, reject } = pending.get(m.id);
    pending.delete(m.id);
    if (m.ok) resolve(m.resultat); else reject(new Error(String(m.erreur)));
  });
  const invoke = (commande, args) => new Promise((resolve, reject) => {
    const id = next++;
    pending.set(id, { resolve, reject });
    webview.postMessage({ id, commande: String(commande), args: args === undefined ? {} : args });
  });
  Object.defineProperty(window, 'quorixHote', {
    value: Object.freeze({ invoke }), writable: false, configurable: false, enumerable: false,
  });
})();)JS";

/// Run when the user closes the window: the page's last cycle, then the signal to close.
constexpr const char* kBeforeCloseScript = R"JS((() => {
  const done = () => window.chrome.webview.postMessage({ quorixFermeture: true });
  try {
    const f = window.quorixAvantFermeture;
    Promise.resolve(typeof f === 'function' ? f() : true).then(done, done);
  } catch (e) { done(); }
})();)JS";

/// Where the webview keeps the interface's data: %LOCALAPPDATA%\<application id>.
std::filesystem::path user_data_folder() {
  // The lookup runs in order: the LOCALAPPDATA variable, then the shell's known folder, then the
  // temporary directory, so some folder is always returned.
  auto base = system::environment_path("LOCALAPPDATA");
  if (!base) {
    // The string is copied into the path before CoTaskMemFree runs, and it is freed whatever the
    // call returned.
    PWSTR known = nullptr;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known))) base = std::filesystem::path(known);
    ::CoTaskMemFree(known);
  }
  if (!base) base = std::filesystem::temp_directory_path();
  return *base / system::path_from_utf8(config::kIdentifier);
}

// The runtime's callbacks and the window procedure both reach this object while run_impl's message
// loop runs; they share window_, the three COM pointers, closing_ and start_error_.
class WebView2Shell final : public WindowShell {
 public:
  // origin_ is set once here; the resource filter, the navigation check and the message source
  // check all compare against it.
  explicit WebView2Shell(ShellOptions options) : options_(std::move(options)), origin_(own_origin()) {
    // Checked before any window: without the runtime nothing can be shown.
    auto runtime = find_webview2_runtime();
    if (!runtime) throw ShellStartError(kRuntimeAbsent);
    runtime_ = std::move(*runtime);
    // A throw here leaves the object unbuilt, so the destructor's CoUninitialize runs only after a
    // successful CoInitializeEx.
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
      throw ShellStartError("initialisation COM impossible");
    }
  }
  ~WebView2Shell() override { ::CoUninitialize(); }

 protected:
  // The window must exist first, since on_environment passes window_ as the view's parent; startup
  // then goes on in on_environment and on_controller, dispatched by the message loop below.
  void run_impl() override {
    ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    create_window();
    const HRESULT started = create_webview2_environment(
        runtime_, user_data_folder(),
        Handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>::create(
            [this](HRESULT result, ICoreWebView2Environment* environment) { return on_environment(result, environment); }));
    // Only a failure to start the work is seen here; a failure reported later by the runtime goes
    // through fail and start_error_.
    if (FAILED(started)) {
      ::DestroyWindow(window_);
      throw ShellStartError("WebView2 n'a pas démarré (code " + std::to_string(static_cast<unsigned long>(started)) + ")");
    }
    MSG message;
    // GetMessageW returns 0 on WM_QUIT, posted on WM_DESTROY after the window is destroyed, and -1
    // on error; either ends the loop.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    // The callbacks return HRESULTs to the runtime and cannot throw through it, so fail only
    // records the error and it is raised here once the loop has ended.
    if (!start_error_.empty()) throw ShellStartError(start_error_);
  }

 private:
  void create_window() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    // The procedure is static; it finds this object through GWLP_USERDATA, filled from the last
    // argument of CreateWindowExW.
    window_class.lpfnWndProc = &WebView2Shell::window_procedure;
    window_class.hInstance = instance;
    window_class.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kWindowClass;
    ::RegisterClassExW(&window_class);
    // The inner size is 1200 x 800 logical pixels; the system places the window.
    const UINT dpi = ::GetDpiForSystem();
    // Logical to physical pixels: at 144 dpi a width of 1200 becomes MulDiv(1200, 144, 96) = 1800;
    // AdjustWindowRectExForDpi then grows the rectangle by the frame and title bar so 1800 is the
    // client width.
    RECT frame{0, 0, ::MulDiv(config::kWindowWidth, dpi, 96), ::MulDiv(config::kWindowHeight, dpi, 96)};
    ::AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
    window_ = ::CreateWindowExW(0, kWindowClass, wide(config::kWindowTitle).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                instance, this);
    // No window exists yet here, so nothing needs destroying before the throw.
    if (window_ == nullptr) throw ShellStartError("fenêtre impossible à créer");
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::UpdateWindow(window_);
    ::SetForegroundWindow(window_);
  }

  // On success the environment is kept in environment_ for on_resource's answers, and the view is
  // requested inside window_.
  HRESULT on_environment(HRESULT result, ICoreWebView2Environment* environment) {
    if (FAILED(result) || environment == nullptr) return fail("l'environnement WebView2 n'a pas démarré", result);
    environment_.share(environment);
    return environment->CreateCoreWebView2Controller(
        window_, Handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>::create(
                     [this](HRESULT r, ICoreWebView2Controller* controller) { return on_controller(r, controller); }));
  }

  // Setup runs in order: bounds, settings, the resource filter and handlers, the start script,
  // then navigation last, so the first request and first document of the page already find their
  // handlers and script.
  HRESULT on_controller(HRESULT result, ICoreWebView2Controller* controller) {
    if (FAILED(result) || controller == nullptr) return fail("la vue WebView2 n'a pas pu être créée", result);
    controller_.share(controller);
    controller->get_CoreWebView2(view_.put());
    // fit_view returns early while controller_ is empty, so any WM_SIZE before this point had no
    // effect; this call sets the first bounds.
    fit_view();

    ComPtr<ICoreWebView2Settings> settings;
    view_->get_Settings(settings.put());
    // Without a settings object the view keeps the runtime's defaults for these switches.
    if (settings) {
      settings->put_AreDevToolsEnabled(FALSE);
      settings->put_IsStatusBarEnabled(FALSE);
      settings->put_AreHostObjectsAllowed(FALSE);
    }
    // One token serves all four registrations; no handler is ever removed, so the tokens are not
    // kept.
    EventRegistrationToken token;
    // Every request of the page for our origin is answered from the embedded table.
    const auto filter = wide(origin_ + "/*");
    view_->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    view_->add_WebResourceRequested(
        Handler<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs*>::create(
            [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) { return on_resource(args); }),
        &token);
    view_->add_WebMessageReceived(
        Handler<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*>::create(
            [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) { return on_message(args); }),
        &token);
    view_->add_NavigationStarting(
        Handler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*>::create(
            [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) { return on_navigation(args); }),
        &token);
    view_->add_NewWindowRequested(
        Handler<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs*>::create(
            [this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) { return on_new_window(args); }),
        &token);
    // Added before Navigate so the invoke script runs in the first document, ahead of its own
    // scripts.
    view_->AddScriptToExecuteOnDocumentCreated(wide(kInvokeScript).c_str(), nullptr);
    return view_->Navigate(wide(origin_ + "/" + std::string(config::kWindowUrl)).c_str());
  }

  // Answers one request from options_.assets: 200 with the asset's type, plus the content security
  // policy for HTML, or 404 when the table has no such path.
  HRESULT on_resource(ICoreWebView2WebResourceRequestedEventArgs* args) {
    ComPtr<ICoreWebView2WebResourceRequest> request;
    args->get_Request(request.put());
    LPWSTR raw_uri = nullptr;
    if (!request || FAILED(request->get_Uri(&raw_uri))) return S_OK;
    // An address outside origin_ gives no path, and the request then gets no response from us.
    const auto path = host::asset_path_in_origin(narrow(take_co_string(raw_uri)), origin_);
    if (!path) return S_OK;
    const auto asset = host::serve_asset(*options_.assets, *path);
    std::wstring headers;
    int status = 404;
    IStream* content = nullptr;
    if (asset) {
      status = 200;
      // The runtime takes all headers as one string, lines separated by CRLF.
      headers = L"Content-Type: " + wide(asset->mime);
      if (asset->is_html) headers += L"\r\nContent-Security-Policy: " + wide(config::kContentSecurityPolicy);
      content = ::SHCreateMemStream(asset->body.data(), static_cast<UINT>(asset->body.size()));
    }
    ComPtr<ICoreWebView2WebResourceResponse> response;
    environment_->CreateWebResourceResponse(content, status, status == 200 ? L"OK" : L"Not Found", headers.c_str(),
                                            response.put());
    // Our reference to the stream is dropped once the response holds it; on 404 content is null
    // and there is nothing to release.
    if (content != nullptr) content->Release();
    if (response) args->put_Response(response.get());
    return S_OK;
  }

  /// One message of the page: a call (answered under its id) or the close signal. A message from
  /// any other origin than ours (a page the view should never show) is ignored.
  HRESULT on_message(ICoreWebView2WebMessageReceivedEventArgs* args) {
    LPWSTR raw_source = nullptr;
    // A message whose source is outside origin_, or whose source cannot be read, gets no reply at
    // all.
    if (FAILED(args->get_Source(&raw_source)) || !host::is_in_origin(narrow(take_co_string(raw_source)), origin_)) {
      return S_OK;
    }
    LPWSTR raw_json = nullptr;
    if (FAILED(args->get_WebMessageAsJson(&raw_json))) return S_OK;
    const auto message = host::decode_web_message(narrow(take_co_string(raw_json)));
    // The close signal counts only after ask_close has set closing_; a page posting it unprompted
    // does not close the window.
    if (std::holds_alternative<host::CloseReady>(message)) {
      if (closing_) close_now();
      return S_OK;
    }
    const auto* call = std::get_if<host::WebBridgeCall>(&message);
    // Anything else decode_web_message returns is dropped without a reply.
    if (call == nullptr) return S_OK;
    std::string reply;
    if (const auto* error = std::get_if<host::BridgeError>(&call->call)) {
      // A call that failed to decode is still answered under its id, so the page's promise is
      // rejected instead of staying pending.
      reply = host::encode_web_refusal(call->id, *error);
    } else {
      const auto& bridge_call = std::get<host::BridgeCall>(call->call);
      // The command runs on this thread before the reply is posted; the invoke script matches the
      // reply to its pending promise by this id.
      reply = host::encode_web_reply(call->id, options_.commands->invoke(bridge_call.command, bridge_call.args));
    }
    return view_->PostWebMessageAsJson(wide(reply).c_str());
  }

  HRESULT on_navigation(ICoreWebView2NavigationStartingEventArgs* args) {
    LPWSTR raw_uri = nullptr;
    args->get_Uri(&raw_uri);
    const auto uri = narrow(take_co_string(raw_uri));
    // Internal and same-origin navigations go on untouched; every other one is cancelled below.
    if (host::is_internal_navigation(uri, origin_) || host::is_in_origin(uri, origin_)) return S_OK;
    // Leaving the interface never happens inside the view; an allowed link the user followed
    // goes to the default browser instead.
    BOOL by_user = FALSE;
    args->get_IsUserInitiated(&by_user);
    // Only a user-initiated navigation is opened in the default browser; one started by script is
    // just cancelled.
    if (by_user) (void)host::open_external_url(uri, options_.launcher);
    return args->put_Cancel(TRUE);
  }

  // Every new-window request goes to open_external_url and is marked handled, so the view never
  // opens a window of its own.
  HRESULT on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args) {
    LPWSTR raw_uri = nullptr;
    args->get_Uri(&raw_uri);
    (void)host::open_external_url(narrow(take_co_string(raw_uri)), options_.launcher);
    return args->put_Handled(TRUE);
  }

  // Records the error for run_impl to throw and destroys the window, which ends the loop; S_OK
  // goes back to the runtime since the failure is already dealt with.
  HRESULT fail(const char* what, HRESULT result) {
    start_error_ = std::string(what) + " (code " + std::to_string(static_cast<unsigned long>(result)) + ")";
    close_now();
    return S_OK;
  }

  // The view fills the whole client area; this runs on every WM_SIZE and once when the controller
  // arrives.
  void fit_view() {
    if (!controller_) return;
    RECT bounds;
    ::GetClientRect(window_, &bounds);
    controller_->put_Bounds(bounds);
  }

  /// The user closes the window: the page gets its last cycle first, within a time limit.
  void ask_close() {
    // A second WM_CLOSE while the page's last cycle runs is ignored.
    if (closing_) return;
    closing_ = true;
    // Before the view exists there is no page to ask, so the window closes at once.
    if (!view_) {
      close_now();
      return;
    }
    ::SetTimer(window_, kBeforeCloseTimer, kBeforeCloseTimeoutMs, nullptr);
    // The timer is set first so that if the page never posts its close signal, WM_TIMER closes the
    // window after 5000 ms; if the script cannot even start, it closes now.
    if (FAILED(view_->ExecuteScript(wide(kBeforeCloseScript).c_str(), nullptr))) close_now();
  }

  void close_now() {
    // close_now can be reached by the close signal, the timer or fail; once window_ is null each
    // later call does nothing.
    if (window_ == nullptr) return;
    ::KillTimer(window_, kBeforeCloseTimer);
    // The view is closed and released before DestroyWindow, while its parent window still exists.
    if (controller_) controller_->Close();
    view_.reset();
    controller_.reset();
    const HWND window = window_;
    // Cleared before DestroyWindow so a call reached while the window is being destroyed stops at
    // the check above.
    window_ = nullptr;
    ::DestroyWindow(window);
  }

  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    // WM_NCCREATE carries this object in lpCreateParams; messages before it find no pointer and
    // get default handling.
    if (message == WM_NCCREATE) {
      ::SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    }
    auto* self = reinterpret_cast<WebView2Shell*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
      switch (message) {
        case WM_SIZE: self->fit_view(); return 0;
        case WM_GETMINMAXINFO: {
          // The minimum applies to the inner area, in logical pixels.
          const UINT dpi = ::GetDpiForWindow(window);
          // The same logical-to-physical step as in create_window, applied to the minimum size on
          // the window's current monitor.
          RECT frame{0, 0, ::MulDiv(config::kWindowMinWidth, dpi, 96), ::MulDiv(config::kWindowMinHeight, dpi, 96)};
          ::AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
          auto* info = reinterpret_cast<MINMAXINFO*>(l);
          info->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
          return 0;
        }
        // Default handling would destroy the window at once; ask_close gives the page its last
        // cycle first.
        case WM_CLOSE: self->ask_close(); return 0;
        case WM_TIMER:
          if (w == kBeforeCloseTimer) self->close_now();
          return 0;
        // Posting quit ends run_impl's message loop.
        case WM_DESTROY: ::PostQuitMessage(0); return 0;
        default: break;
      }
    }
    return ::DefWindowProcW(window, message, w, l);
  }

  ShellOptions options_;
  const std::string origin_;
  WebView2Runtime runtime_;
  // Null before create_window and again after close_now; close_now and the wait for close test it.
  HWND window_ = nullptr;
  ComPtr<ICoreWebView2Environment> environment_;
  ComPtr<ICoreWebView2Controller> controller_;
  ComPtr<ICoreWebView2> view_;
  // Set once by ask_close; the close signal from the page is obeyed only while it is true.
  bool closing_ = false;
  // Empty unless fail ran; run_impl throws it after the loop.
  std::string start_error_;
};

}  // namespace

// Construction may throw ShellStartError when the runtime is not found or COM cannot start on this
// thread.
std::unique_ptr<WindowShell> create_window_shell(ShellOptions options) {
  return std::make_unique<WebView2Shell>(std::move(options));
}

}  // namespace quorix::platform
