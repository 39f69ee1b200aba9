// The part of the WebView2 COM interface this program uses, declared by hand: the interfaces we
// call or implement, their ids where the runtime asks for them, one enum and the loader's entry.
//
// A COM call goes through a slot of the object's vtable, so each interface lists its methods in
// the order Microsoft's SDK gives them, up to the last one we call. A method we never call keeps
// its place as a placeholder named after it (`unused_<name>`); calling one is a compile error.
// A wrong slot cannot be seen under Wine (it has no WebView2 runtime) and crashes on Windows:
// tests/cpp/platform/webview2_api_test.cpp holds every slot and id against the SDK's order.
#pragma once

#include <windows.h>
#include <eventtoken.h>  // EventRegistrationToken
#include <objidl.h>      // IStream

namespace quorix::platform::win32 {

// A vtable slot we never call.
#define QUORIX_WEBVIEW2_UNUSED(name) virtual void STDMETHODCALLTYPE unused_##name() = 0

/// Which requests a resource filter applies to (a 32-bit enum in the SDK).
enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT : INT32 { COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0 };

struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2WebMessageReceivedEventArgs;
struct ICoreWebView2WebResourceRequestedEventArgs;
// Completion handlers we pass as null (we need no answer).
struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler;
struct ICoreWebView2ExecuteScriptCompletedHandler;

// ---- Callbacks we implement: the runtime asks for them by id (QueryInterface) and calls Invoke.

/// Told when the environment (the runtime's browser process) is ready or failed to start.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
  static constexpr IID iid = {0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT error, ICoreWebView2Environment* environment) = 0;
};

/// Told when the view inside our window is ready or failed.
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
  static constexpr IID iid = {0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT error, ICoreWebView2Controller* controller) = 0;
};

/// A request of the page matching our filter: we answer it from the embedded files.
struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
  static constexpr IID iid = {0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2WebResourceRequestedEventArgs* args) = 0;
};

/// A message the page posted (a bridge call or the close signal).
struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
  static constexpr IID iid = {0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};

/// A navigation about to start: we keep the view on our origin.
struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
  static constexpr IID iid = {0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args) = 0;
};

/// The page asks for a new window: never inside the program.
struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
  static constexpr IID iid = {0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2NewWindowRequestedEventArgs* args) = 0;
};

/// Options the runtime reads from us when it creates the environment (every method is ours).
struct ICoreWebView2EnvironmentOptions : IUnknown {
  static constexpr IID iid = {0x2fde08a8, 0x1e9a, 0x4766, {0x8c, 0x05, 0x95, 0xa9, 0xce, 0xb9, 0xd1, 0xc5}};
  virtual HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) = 0;
};

// ---- Objects of the runtime we call.

/// An answer we make for a resource request (only handed back to the runtime).
struct ICoreWebView2WebResourceResponse : IUnknown {};

/// The runtime's browser process for our data folder: makes views and resource answers.
struct ICoreWebView2Environment : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason,
                                                              LPCWSTR headers,
                                                              ICoreWebView2WebResourceResponse** response) = 0;
};

/// The view's place in our window: its bounds, its end, and the view itself.
struct ICoreWebView2Controller : IUnknown {
  QUORIX_WEBVIEW2_UNUSED(get_IsVisible);
  QUORIX_WEBVIEW2_UNUSED(put_IsVisible);
  QUORIX_WEBVIEW2_UNUSED(get_Bounds);
  virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
  QUORIX_WEBVIEW2_UNUSED(get_ZoomFactor);
  QUORIX_WEBVIEW2_UNUSED(put_ZoomFactor);
  QUORIX_WEBVIEW2_UNUSED(add_ZoomFactorChanged);
  QUORIX_WEBVIEW2_UNUSED(remove_ZoomFactorChanged);
  QUORIX_WEBVIEW2_UNUSED(SetBoundsAndZoomFactor);
  QUORIX_WEBVIEW2_UNUSED(MoveFocus);
  QUORIX_WEBVIEW2_UNUSED(add_MoveFocusRequested);
  QUORIX_WEBVIEW2_UNUSED(remove_MoveFocusRequested);
  QUORIX_WEBVIEW2_UNUSED(add_GotFocus);
  QUORIX_WEBVIEW2_UNUSED(remove_GotFocus);
  QUORIX_WEBVIEW2_UNUSED(add_LostFocus);
  QUORIX_WEBVIEW2_UNUSED(remove_LostFocus);
  QUORIX_WEBVIEW2_UNUSED(add_AcceleratorKeyPressed);
  QUORIX_WEBVIEW2_UNUSED(remove_AcceleratorKeyPressed);
  QUORIX_WEBVIEW2_UNUSED(get_ParentWindow);
  QUORIX_WEBVIEW2_UNUSED(put_ParentWindow);
  QUORIX_WEBVIEW2_UNUSED(NotifyParentWindowPositionChanged);
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** view) = 0;
};

/// The view's switches: we turn off developer tools, the status bar and host objects.
struct ICoreWebView2Settings : IUnknown {
  QUORIX_WEBVIEW2_UNUSED(get_IsScriptEnabled);
  QUORIX_WEBVIEW2_UNUSED(put_IsScriptEnabled);
  QUORIX_WEBVIEW2_UNUSED(get_IsWebMessageEnabled);
  QUORIX_WEBVIEW2_UNUSED(put_IsWebMessageEnabled);
  QUORIX_WEBVIEW2_UNUSED(get_AreDefaultScriptDialogsEnabled);
  QUORIX_WEBVIEW2_UNUSED(put_AreDefaultScriptDialogsEnabled);
  QUORIX_WEBVIEW2_UNUSED(get_IsStatusBarEnabled);
  virtual HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL enabled) = 0;
  QUORIX_WEBVIEW2_UNUSED(get_AreDevToolsEnabled);
  virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL enabled) = 0;
  QUORIX_WEBVIEW2_UNUSED(get_AreDefaultContextMenusEnabled);
  QUORIX_WEBVIEW2_UNUSED(put_AreDefaultContextMenusEnabled);
  QUORIX_WEBVIEW2_UNUSED(get_AreHostObjectsAllowed);
  virtual HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL allowed) = 0;
};

/// The web view: navigation, scripts, messages with the page and resource requests.
struct ICoreWebView2 : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
  QUORIX_WEBVIEW2_UNUSED(get_Source);
  virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
  QUORIX_WEBVIEW2_UNUSED(NavigateToString);
  virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                                           EventRegistrationToken* token) = 0;
  QUORIX_WEBVIEW2_UNUSED(remove_NavigationStarting);
  QUORIX_WEBVIEW2_UNUSED(add_ContentLoading);
  QUORIX_WEBVIEW2_UNUSED(remove_ContentLoading);
  QUORIX_WEBVIEW2_UNUSED(add_SourceChanged);
  QUORIX_WEBVIEW2_UNUSED(remove_SourceChanged);
  QUORIX_WEBVIEW2_UNUSED(add_HistoryChanged);
  QUORIX_WEBVIEW2_UNUSED(remove_HistoryChanged);
  QUORIX_WEBVIEW2_UNUSED(add_NavigationCompleted);
  QUORIX_WEBVIEW2_UNUSED(remove_NavigationCompleted);
  QUORIX_WEBVIEW2_UNUSED(add_FrameNavigationStarting);
  QUORIX_WEBVIEW2_UNUSED(remove_FrameNavigationStarting);
  QUORIX_WEBVIEW2_UNUSED(add_FrameNavigationCompleted);
  QUORIX_WEBVIEW2_UNUSED(remove_FrameNavigationCompleted);
  QUORIX_WEBVIEW2_UNUSED(add_ScriptDialogOpening);
  QUORIX_WEBVIEW2_UNUSED(remove_ScriptDialogOpening);
  QUORIX_WEBVIEW2_UNUSED(add_PermissionRequested);
  QUORIX_WEBVIEW2_UNUSED(remove_PermissionRequested);
  QUORIX_WEBVIEW2_UNUSED(add_ProcessFailed);
  QUORIX_WEBVIEW2_UNUSED(remove_ProcessFailed);
  virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) = 0;
  QUORIX_WEBVIEW2_UNUSED(RemoveScriptToExecuteOnDocumentCreated);
  virtual HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) = 0;
  QUORIX_WEBVIEW2_UNUSED(CapturePreview);
  QUORIX_WEBVIEW2_UNUSED(Reload);
  virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) = 0;
  QUORIX_WEBVIEW2_UNUSED(PostWebMessageAsString);
  virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                           EventRegistrationToken* token) = 0;
  QUORIX_WEBVIEW2_UNUSED(remove_WebMessageReceived);
  QUORIX_WEBVIEW2_UNUSED(CallDevToolsProtocolMethod);
  QUORIX_WEBVIEW2_UNUSED(get_BrowserProcessId);
  QUORIX_WEBVIEW2_UNUSED(get_CanGoBack);
  QUORIX_WEBVIEW2_UNUSED(get_CanGoForward);
  QUORIX_WEBVIEW2_UNUSED(GoBack);
  QUORIX_WEBVIEW2_UNUSED(GoForward);
  QUORIX_WEBVIEW2_UNUSED(GetDevToolsProtocolEventReceiver);
  QUORIX_WEBVIEW2_UNUSED(Stop);
  virtual HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                                           EventRegistrationToken* token) = 0;
  QUORIX_WEBVIEW2_UNUSED(remove_NewWindowRequested);
  QUORIX_WEBVIEW2_UNUSED(add_DocumentTitleChanged);
  QUORIX_WEBVIEW2_UNUSED(remove_DocumentTitleChanged);
  QUORIX_WEBVIEW2_UNUSED(get_DocumentTitle);
  QUORIX_WEBVIEW2_UNUSED(AddHostObjectToScript);
  QUORIX_WEBVIEW2_UNUSED(RemoveHostObjectFromScript);
  QUORIX_WEBVIEW2_UNUSED(OpenDevToolsWindow);
  QUORIX_WEBVIEW2_UNUSED(add_ContainsFullScreenElementChanged);
  QUORIX_WEBVIEW2_UNUSED(remove_ContainsFullScreenElementChanged);
  QUORIX_WEBVIEW2_UNUSED(get_ContainsFullScreenElement);
  virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                                             EventRegistrationToken* token) = 0;
  QUORIX_WEBVIEW2_UNUSED(remove_WebResourceRequested);
  virtual HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri,
                                                                  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) = 0;
};

/// A resource request's address.
struct ICoreWebView2WebResourceRequest : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
};

/// One resource request: we read it and set our answer.
struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) = 0;
  QUORIX_WEBVIEW2_UNUSED(get_Response);
  virtual HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) = 0;
};

/// One message of the page: where it came from and its JSON.
struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) = 0;
};

/// A navigation about to start: where to, whether the user asked, and our veto.
struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* by_user) = 0;
  QUORIX_WEBVIEW2_UNUSED(get_IsRedirected);
  QUORIX_WEBVIEW2_UNUSED(get_RequestHeaders);
  QUORIX_WEBVIEW2_UNUSED(get_Cancel);
  virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;
};

/// A new window the page asks for: where to, and that we dealt with it.
struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  QUORIX_WEBVIEW2_UNUSED(put_NewWindow);
  QUORIX_WEBVIEW2_UNUSED(get_NewWindow);
  virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
};

#undef QUORIX_WEBVIEW2_UNUSED

/// Microsoft's WebView2Loader.dll entry, looked up at run time when that library lies beside the
/// program: (browser folder or null for the installed runtime, user data folder, options, handler).
using CreateCoreWebView2EnvironmentWithOptions = HRESULT(STDAPICALLTYPE*)(
    PCWSTR browser_folder, PCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

}  // namespace quorix::platform::win32
