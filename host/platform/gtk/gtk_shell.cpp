// The window shell on Linux: one GTK window holding a WebKitGTK view that shows the embedded
// interface through a custom secure scheme and answers the page's invoke calls.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <boost/json.hpp>

#include <iostream>
#include <string>

#include "core/bridge_call.hpp"
#include "core/external_links.hpp"
#include "core/navigation.hpp"
#include "platform/shell.hpp"
#include "quorix/app_config.hpp"

namespace quorix::platform {
namespace {

/// Name of the script message handler that carries invoke calls.
constexpr const char* kBridgeHandler = "quorix";

/// Installed before any page script: a frozen `window.quorixHote.invoke(commande, args)`
/// that returns the host's promise (rejected with an Error carrying the French text).
constexpr const char* kInvokeScript = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quorix;
  if (!handler) return;
  const invoke = (commande, args) =>
    handler.postMessage({ commande: String(commande), args: args === undefined ? {} : args });
  Object.defineProperty(window, 'quorixHote', {
    value: Object.freeze({ invoke }), writable: false, configurable: false, enumerable: false,
  });
})();)JS";

/// Run in the page when the user closes the window: the interface's last cycle (it takes in what
/// collaborators sent, with its own shorter time limit), or nothing when the page has none.
constexpr const char* kBeforeCloseScript =
    "const f = window.quorixAvantFermeture; return typeof f === 'function' ? f() : true;";
/// The window closes after this even when the page does not answer.
constexpr guint kBeforeCloseTimeoutMs = 5000;

/// A session message bus to reach another copy of the program. Without one, GIO would start a
/// bus of its own that outlives the program: the window is then not brought forward.
bool session_bus_available() {
  if (const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') return true;
  gchar* socket = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
  const bool there = g_file_test(socket, G_FILE_TEST_EXISTS);
  g_free(socket);
  return there;
}

/// The program's name on the session bus, through which a second start asks this window forward.
GApplication* register_on_session_bus() {
  if (!session_bus_available()) return nullptr;
  const std::string id(config::kIdentifier);
  if (!g_application_id_is_valid(id.c_str())) return nullptr;
  GApplication* app = g_application_new(id.c_str(), static_cast<GApplicationFlags>(0));
  if (!g_application_register(app, nullptr, nullptr)) {
    g_object_unref(app);
    return nullptr;
  }
  return app;
}

std::string scheme_origin() { return std::string(config::kScheme) + "://" + std::string(config::kSchemeHost); }


class GtkWebKitShell final : public WindowShell {
 public:
  explicit GtkWebKitShell(ShellOptions options) : options_(std::move(options)) {
    if (!gtk_init_check(nullptr, nullptr)) {
      throw ShellStartError("impossible d'ouvrir l'affichage graphique (variable DISPLAY ou WAYLAND_DISPLAY absente ?)");
    }
  }

 protected:
  void run_impl() override {
    WebKitWebContext* context = create_context();
    WebKitUserContentManager* content = create_content_manager();
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                         "is-controlled-by-automation", options_.automation ? TRUE : FALSE, nullptr));
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, options_.automation ? TRUE : FALSE);
    // Forms and lists need no GPU compositing: without it the web process holds about 90 MB less
    // (measured under software GL), and the window renders as the end-to-end tests run it.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
    g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), std::string(config::kWindowTitle).c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), config::kWindowWidth, config::kWindowHeight);
    gtk_window_set_role(GTK_WINDOW(window_), std::string(config::kWindowLabel).c_str());
    // The minimum applies to the inner area, which the view fills.
    gtk_widget_set_size_request(GTK_WIDGET(view_), config::kWindowMinWidth, config::kWindowMinHeight);
    set_window_icon();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete_event), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    // A second start of the program on this data folder asks this window forward.
    application_ = register_on_session_bus();
    if (application_ != nullptr) g_signal_connect(application_, "activate", G_CALLBACK(on_activate), this);

    const std::string start = scheme_origin() + "/" + std::string(config::kWindowUrl);
    webkit_web_view_load_uri(view_, start.c_str());
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
    gtk_main();
    if (application_ != nullptr) g_object_unref(application_);
    application_ = nullptr;
  }

 private:
  WebKitWebContext* create_context() {
    // Storage per user, keyed by the application identifier: the same data across runs and updates.
    const std::string id(config::kIdentifier);
    gchar* data_dir = g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr);
    gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr);
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir,
                                                                     "base-cache-directory", cache_dir, nullptr);
    g_free(data_dir);
    g_free(cache_dir);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);

    const std::string scheme(config::kScheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_scheme_request, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Secure: IndexedDB, storage and WebCrypto need a secure context.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    if (options_.automation) {
      webkit_web_context_set_automation_allowed(context, TRUE);
      g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), this);
    }
    return context;
  }

  WebKitUserContentManager* create_content_manager() {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeHandler, nullptr);
    g_signal_connect(content, "script-message-with-reply-received::quorix", G_CALLBACK(on_invoke), this);
    WebKitUserScript* script = webkit_user_script_new(kInvokeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    return content;
  }

  void set_window_icon() {
    const auto* entry = options_.assets->find_exact("/icon-256.png");
    if (entry == nullptr) return;
    auto png = host::brotli_decompress(entry->brotli, entry->raw_size);
    if (!png) return;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    if (gdk_pixbuf_loader_write(loader, png->data(), png->size(), nullptr) && gdk_pixbuf_loader_close(loader, nullptr)) {
      gtk_window_set_icon(GTK_WINDOW(window_), gdk_pixbuf_loader_get_pixbuf(loader));
    }
    g_object_unref(loader);
  }

  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<GtkWebKitShell*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto asset = host::serve_asset(*self->options_.assets, path ? path : "/");
    if (!asset) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    const gsize size = asset->body.size();
    GBytes* bytes = g_bytes_new(asset->body.data(), size);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    // Once headers are set, the separate content-type setter is ignored: Content-Type goes inside.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", asset->mime.c_str());
    if (asset->is_html) {
      soup_message_headers_append(headers, "Content-Security-Policy",
                                  std::string(config::kContentSecurityPolicy).c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  /// One invoke call: {"commande": name, "args": {...}}; every call gets an answer.
  static gboolean on_invoke(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer data) {
    auto* self = static_cast<GtkWebKitShell*>(data);
    gchar* json = jsc_value_to_json(message, 0);
    auto decoded = host::decode_bridge_call(json != nullptr ? std::string_view(json) : std::string_view());
    g_free(json);
    auto* call = std::get_if<host::BridgeCall>(&decoded);
    if (call == nullptr) {
      webkit_script_message_reply_return_error_message(reply, "Appel invalide : nom de commande absent");
      return TRUE;
    }
    const auto result = self->options_.commands->invoke(call->command, call->args);
    if (!result.ok) {
      webkit_script_message_reply_return_error_message(reply, result.error.c_str());
      return TRUE;
    }
    const std::string encoded = boost::json::serialize(result.value);
    JSCValue* value = jsc_value_new_from_json(jsc_value_get_context(message), encoded.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    return TRUE;
  }

  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* self = static_cast<GtkWebKitShell*>(data);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* raw_uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string_view uri = raw_uri ? raw_uri : "";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && host::is_internal_navigation(uri, scheme_origin())) {
      return FALSE;
    }
    // Leaving the interface or opening a window never happens inside the view; an allowed
    // external link the user followed goes to the default browser instead.
    if (webkit_navigation_action_is_user_gesture(action) || type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      (void)host::open_external_url(uri, self->options_.launcher);
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  static void on_view_close(WebKitWebView*, gpointer data) { static_cast<GtkWebKitShell*>(data)->close_now(); }

  /// The user closes the window: the page gets its last cycle first, within a time limit.
  static gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<GtkWebKitShell*>(data);
    if (self->closing_) return TRUE;  // already asked: the answer or the time limit closes it
    self->closing_ = true;
    self->before_close_ = g_cancellable_new();
    webkit_web_view_call_async_javascript_function(self->view_, kBeforeCloseScript, -1, nullptr, nullptr, nullptr,
                                                   self->before_close_, on_before_close_done, self);
    self->close_timer_ = g_timeout_add(kBeforeCloseTimeoutMs, on_before_close_timeout, self);
    return TRUE;
  }

  static void on_before_close_done(GObject* view, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value != nullptr) g_object_unref(value);
    const bool cancelled = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (error != nullptr) g_error_free(error);
    if (!cancelled) static_cast<GtkWebKitShell*>(data)->close_now();
  }

  static gboolean on_before_close_timeout(gpointer data) {
    auto* self = static_cast<GtkWebKitShell*>(data);
    self->close_timer_ = 0;
    self->close_now();
    return G_SOURCE_REMOVE;
  }

  void close_now() {
    if (window_ == nullptr) return;
    if (close_timer_ != 0) g_source_remove(close_timer_);
    close_timer_ = 0;
    if (before_close_ != nullptr) {
      g_cancellable_cancel(before_close_);
      g_object_unref(before_close_);
      before_close_ = nullptr;
    }
    GtkWidget* window = window_;
    window_ = nullptr;
    gtk_widget_destroy(window);
  }

  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "quorix-reclamia");
    webkit_application_info_set_version(info, 1, 0, 1);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), data);
  }

  static WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer data) {
    return static_cast<GtkWebKitShell*>(data)->view_;
  }

  ShellOptions options_;
  GtkWidget* window_ = nullptr;
  GApplication* application_ = nullptr;

  static void on_activate(GApplication*, gpointer self) {
    auto* shell = static_cast<GtkWebKitShell*>(self);
    if (shell->window_ != nullptr) gtk_window_present(GTK_WINDOW(shell->window_));
  }
  WebKitWebView* view_ = nullptr;
  bool closing_ = false;
  GCancellable* before_close_ = nullptr;
  guint close_timer_ = 0;
};

}  // namespace

std::unique_ptr<WindowShell> create_window_shell(ShellOptions options) {
  return std::make_unique<GtkWebKitShell>(std::move(options));
}

void report_already_open(const std::string& message) {
  std::cerr << message << std::endl;
  if (!session_bus_available()) return;
  const std::string id(config::kIdentifier);
  GApplication* app = g_application_new(id.c_str(), static_cast<GApplicationFlags>(0));
  // Registered elsewhere already: activating here asks that copy to present its window.
  if (g_application_register(app, nullptr, nullptr) && g_application_get_is_remote(app)) {
    g_application_activate(app);
  }
  g_object_unref(app);
}

}  // namespace quorix::platform
