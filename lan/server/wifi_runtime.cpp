#include "server/wifi_runtime.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <mutex>

#include "api/admission.hpp"
#include "api/common.hpp"
#include "api/handlers.hpp"
#include "http/accept_loop.hpp"
#include "http/body_budget.hpp"
#include "http/reader.hpp"
#include "http/routes.hpp"
#include "http/socket_io.hpp"
#include "http/static_files.hpp"
#include "state/json_fields.hpp"
#include "system/net.hpp"
#include "system/paths.hpp"

namespace quorix::lan {

namespace {

constexpr std::string_view kInternalError = "Erreur interne du serveur Wi-Fi local.";
/// A change applied in memory whose state file could not be written: the phone sends it again.
constexpr std::string_view kNotSaved =
    "L'appareil maître n'a pas pu enregistrer la modification sur son disque : elle reste en attente "
    "sur votre appareil et sera renvoyée.";

/// Snapshots nest records inside tables inside the document: allow more depth than the default.
constexpr std::size_t kSnapshotMaxDepth = 64;

/// Blocks from this size on are mapped on their own and given back to the system when freed.
constexpr int kLargeBlockBytes = 65536;

/// The bounds on bodies and parses hold for memory in use; the allocator must not keep what was
/// freed. By default glibc raises its threshold for mapped blocks to the largest block freed,
/// after which every body and parse goes to the heap of its thread, and with a heap for each
/// of up to sixteen threads, the freed megabytes stayed: 300 MB while the bodies in use never
/// passed 16 MB. A fixed threshold ends the raising.
void keep_large_blocks_mapped() {
#ifdef __GLIBC__
  static const bool done = ::mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes) != 0;
  (void)done;
#endif
}

json::value parse_snapshot(std::string_view text, std::error_code& ec) {
  json::parse_options options;
  options.max_depth = kSnapshotMaxDepth;
  return json::parse(text, ec, {}, options);
}

}  // namespace

std::optional<std::filesystem::path> default_dist_folder() {
#ifdef QUORIX_DEV_BUILD
  return std::filesystem::path("..") / "dist";
#else
  return std::nullopt;
#endif
}

std::int64_t system_now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

/// Everything the connection threads share with the commands; they keep it alive by reference count.
struct WifiRuntime::Shared {
  explicit Shared(LanOptions o)
      : options(std::move(o)),
        static_files(options.assets, options.dist_folder),
        host_rules{options.machine_name ? options.machine_name() : std::string(), options.allowed_host_names},
        body_budget(options.body_budget_bytes) {}
  ~Shared() {
    if (workers) workers->shutdown();
  }

  const LanOptions options;
  const http::StaticFiles static_files;
  const http::HostRules host_rules;
  http::BodyBudget body_budget;
  std::atomic<bool> running{false};
  std::mutex lock;  // guards `state`
  CollabState state;
  StateFileWriter state_file;
  // Its threads reach this state through a weak reference: they never keep it alive on their own.
  std::shared_ptr<http::ConnectionWorkers> workers;

  std::optional<std::filesystem::path> state_path_locked() const {
    const auto folder = options.data_folder();
    if (!folder) return std::nullopt;
    return state_file_path(*folder, state.identifiant_paquet);
  }

  /// Takes in what the state file kept from an earlier run, once per file and before anything
  /// is saved over it (a save before the first start would otherwise write empty lists over the
  /// sessions, operation ids and changes it holds). Its changes join the queue, count as applied,
  /// and show in the published tables until the main device takes them.
  void merge_queue_file_locked() {
    const auto path = state_path_locked();
    if (!path || state.queue_loaded_from == system::path_to_utf8(*path)) return;
    load_state_file(state, *path, options.now_ms());
    const auto added = merge_queue_file(state, *path);
    if (added.empty()) return;
    for (const auto& e : added) {
      const auto op = text_field(e.get_object(), "op_uuid");
      if (!state.has_applied(op)) remember_applied(state, op);
    }
    replay_queue(state.tables_for_change(), added);
  }

  std::optional<PendingSave> prepare_save_locked() {
    auto path = state_path_locked();
    if (!path) return std::nullopt;
    // Never write over a queue the file holds and memory does not yet.
    merge_queue_file_locked();
    return PendingSave{std::move(*path), state_file_text(state), ++state.save_sequence};
  }

  struct Served {
    http::Response response;
    std::optional<PendingSave> save;
    bool needs_saved_state = false;
  };

  /// Writes the state file the answer depends on; a change that could not be kept is answered "try again".
  void finish(Served& served) {
    if (!served.save) return;
    if (!state_file.write(*served.save) && served.needs_saved_state) {
      served.response = http::json_response(503, json::object{{"ok", false}, {"erreur", kNotSaved}});
    }
  }

  /// What the head alone decides: the whole answer, or the API route whose body is to be read.
  struct Admission {
    std::optional<Served> answer;
    http::ApiRoute route = http::ApiRoute::Info;
    std::size_t max_body = 0;
    std::size_t reserve_bytes = 0;  // the body and its parse allowance, from the body budget
  };

  static Served internal_error() {
    return {http::json_response(500, json::object{{"ok", false}, {"erreur", kInternalError}}), {}};
  }

  /// The answer that needs neither the state nor the body: refused hosts and methods,
  /// preflights and files. nullopt for the API routes.
  std::optional<http::Response> stateless_answer(const http::Request& request) const {
    // Before any routing: a page that reached us under a name of its own gets nothing.
    // Only clients other than browsers omit the header, and those need no rebinding to reach us.
    if (request.host_repeated || (request.host && !http::is_allowed_host(*request.host, host_rules))) {
      return http::text_response(403, "Forbidden");
    }
    const auto decision = http::decide_route(request.method, request.path);
    switch (decision.kind) {
      case http::RouteKind::Preflight: return http::Response{204, std::string(http::kPlainType), {}, {}};
      case http::RouteKind::MethodNotAllowed: return http::text_response(405, "Method Not Allowed");
      case http::RouteKind::File: return static_files.serve(request.path);
      case http::RouteKind::Api: return std::nullopt;
    }
    return std::nullopt;
  }

  Admission admit(const http::Request& request) {
    try {
      if (auto response = stateless_answer(request)) return {Served{std::move(*response), {}}};
      const auto decision = http::decide_route(request.method, request.path);
      if (auto refused = api::refuse_oversized(decision.api, request)) return {Served{std::move(refused->response), {}}};
      {
        std::lock_guard guard(lock);
        if (auto refused = api::refuse_before_body(decision.api, request, state, options.now_ms())) {
          return {Served{std::move(refused->response), {}}};
        }
      }
      const auto rule = http::body_rule(decision);
      const auto declared = std::min(request.content_length, rule.max_body);
      return {std::nullopt, decision.api, rule.max_body, declared + http::document_allowance(rule, declared)};
    } catch (const std::exception&) {
      return {internal_error()};
    }
  }

  Served answer(http::ApiRoute route, const http::Request& request) {
    try {
      // The body is parsed before the lock: a large body never holds up the other peers.
      const auto input = api::ApiInput::for_route(route, request);
      // The answer is built under the lock; the caller writes it (and the state file) after.
      std::lock_guard guard(lock);
      auto outcome = api::handle(route, input, state, options.now_ms());
      std::optional<PendingSave> save;
      if (outcome.save_state) save = prepare_save_locked();
      return {std::move(outcome.response), std::move(save), outcome.needs_saved_state};
    } catch (const std::exception&) {
      return internal_error();
    }
  }

  /// Room in the body budget, read the body, answer. nullopt: the body could not be read in time.
  std::optional<Served> read_and_answer(const Admission& admission, http::ByteSource& source, http::Request& request,
                                        const http::ReadDeadlines& deadlines) {
    auto room = body_budget.reserve(admission.reserve_bytes, options.body_budget_wait);
    if (!room) return Served{http::text_response(503, "Service Unavailable"), {}};
    if (!http::read_body(source, request, admission.max_body, deadlines)) return std::nullopt;
    auto served = answer(admission.route, request);
    // The parsed document is gone with `answer`; the body goes now, before its room is given back
    // (assigning an empty string would keep the buffer until the connection ends).
    std::string().swap(request.body);
    return served;
  }
};

namespace {

void serve_connection(const std::shared_ptr<WifiRuntime::Shared>& shared, const http::Connection& connection,
                      http::PeerSlot& slot) {
  const int fd = connection.fd;
  // The peer's place is given back before the close it may answer by reconnecting at once.
  auto close_now = [&] {
    slot.release();
    system::close_socket(fd);
  };
  try {
    const auto& options = shared->options;
    http::prepare_connection(fd, options.io_timeout);
    if (connection.unsent) {  // the accept loop answered; the rest of the writing is ours
      http::SocketSink sink(fd);
      http::write_response(sink, connection.unsent->response, connection.unsent->sent);
      slot.release();
      http::close_connection(fd, false);
      return;
    }
    http::SocketSource source(fd, options.io_timeout, connection.received);
    const http::ReadDeadlines deadlines{options.head_deadline, options.body_deadline};
    auto request = http::read_head(source, deadlines);
    if (!request) {
      close_now();  // unreadable or too slow: no answer at all
      return;
    }
    request->peer = http::ipv4_text(connection.peer);
    auto admission = shared->admit(*request);
    if (!admission.answer) {
      admission.answer = shared->read_and_answer(admission, source, *request, deadlines);
      if (!admission.answer) {
        close_now();  // the body trickled past its deadline: no answer
        return;
      }
    }
    auto& served = *admission.answer;
    shared->finish(served);
    http::SocketSink sink(fd);
    http::write_response(sink, served.response);
    slot.release();
    http::close_connection(fd, http::body_left_unread(*request));
  } catch (const std::exception&) {
    close_now();  // out of memory on this connection: drop it, never the thread or the process
  }
}

}  // namespace

WifiRuntime::WifiRuntime(LanOptions options) : shared_(std::make_shared<Shared>(std::move(options))) {
  keep_large_blocks_mapped();
  const auto& o = shared_->options;
  shared_->workers = http::ConnectionWorkers::create(
      {o.max_connections, o.max_connections_per_peer},
      [weak = std::weak_ptr<Shared>(shared_)](const http::Connection& connection, http::PeerSlot& slot) {
        if (auto shared = weak.lock()) {
          serve_connection(shared, connection, slot);
        } else {
          system::close_socket(connection.fd);
        }
      },
      o.start_thread);
}

WifiRuntime::~WifiRuntime() {
  // A connection still being served keeps its share of the state; only the loop is waited for.
  stop();
}

bool WifiRuntime::running() const { return shared_->running.load(); }

std::variant<json::object, std::string> WifiRuntime::start(std::uint16_t port, std::string_view snapshot_json) {
  auto& s = *shared_;
  std::error_code ec;
  auto snapshot = parse_snapshot(snapshot_json, ec);
  if (!ec) {
    std::vector<json::object> replaced;
    std::lock_guard guard(s.lock);
    replaced = apply_snapshot(s.state, std::move(snapshot));
    if (const auto path = s.state_path_locked()) load_state_file(s.state, *path, s.options.now_ms());
    s.merge_queue_file_locked();
  }
  if (s.running.load()) return status();

  auto opened = http::open_listener(port, s.options.bind_address);
  if (auto* error = std::get_if<std::string>(&opened)) return *error;
  const auto listener = std::get<http::Listener>(opened);
  // Listening on one address only (tests, the development tool): that address is the one to give out.
  const auto ip = s.options.bind_address == http::kAnyAddress ? http::advertised_address(s.options.route_probe)
                                                              : s.options.bind_address;
  {
    std::lock_guard guard(s.lock);
    s.state.ip = ip;
    s.state.port = listener.port;
  }

  auto waker = std::make_unique<system::Waker>();
  if (!waker->valid()) {
    system::close_socket(listener.fd);
    return "Configuration socket impossible : " + waker->error();
  }
  s.running.store(true);
  // Each accept thread waits on a handle of its own for the one listening socket, and closes
  // it when it ends: the port is free once the last one has. Where the system cannot share a
  // listener, one thread accepts.
  for (std::size_t i = 0; i < std::max<std::size_t>(1, s.options.accept_threads); ++i) {
    const int fd = i == 0 ? listener.fd : system::duplicate_listener(listener.fd);
    if (fd < 0) break;
    try {
      auto shared = shared_;
      accept_threads_.push_back(s.options.start_thread([shared, fd, wake_fd = waker->wait_handle()] {
        const http::StatelessAnswer at_once = [&shared = *shared](const http::Request& request) {
          try {
            return shared.stateless_answer(request);
          } catch (const std::exception&) {
            return std::optional<http::Response>();  // out of memory: a worker will try
          }
        };
        http::run_accept_loop(fd, wake_fd, shared->running, *shared->workers, at_once);
      }));
    } catch (const std::exception& e) {
      system::close_socket(fd);
      if (i > 0) break;  // fewer accept threads, still serving
      // No thread: nothing listens, so nothing may say it runs or keep the port.
      s.running.store(false);
      return "Impossible d'ouvrir le port Wi-Fi local : " + std::string(e.what());
    }
  }
  waker_ = std::move(waker);
  return status();
}

void WifiRuntime::stop() {
  shared_->running.store(false);
  if (waker_) waker_->wake();
  // The loop sees the wake-up at once, closes the listener and ends.
  for (auto& thread : accept_threads_) {
    if (thread.joinable()) thread.join();
  }
  accept_threads_.clear();
  waker_.reset();
}

json::object WifiRuntime::status() {
  auto& s = *shared_;
  std::lock_guard guard(s.lock);
  return status_document(s.state, s.running.load(), s.options.now_ms());
}

std::variant<Published, std::string> WifiRuntime::publish_snapshot(std::string_view snapshot_json) {
  auto& s = *shared_;
  std::error_code ec;
  auto snapshot = parse_snapshot(snapshot_json, ec);
  if (ec) return "Snapshot JSON invalide : " + ec.message();
  std::vector<json::object> replaced;  // declared first: freed after the lock is released
  std::lock_guard guard(s.lock);
  replaced = apply_snapshot(s.state, std::move(snapshot));
  // The first snapshot names the package, hence the state file: changes it kept come back now,
  // even before sharing is switched on again.
  s.merge_queue_file_locked();
  // The tables' text is made now, once per snapshot, rather than by the first collaborator to ask.
  (void)s.state.tables_text();
  return Published{s.state.revision, s.state.publication()};
}

std::variant<Published, std::string> WifiRuntime::publish_changes(std::string_view changes_json) {
  auto& s = *shared_;
  std::error_code ec;
  auto changes = parse_snapshot(changes_json, ec);
  if (ec) return "Modifications JSON invalides : " + ec.message();
  std::variant<std::vector<json::object>, std::string> applied;  // freed after the lock is released
  std::lock_guard guard(s.lock);
  applied = apply_changes(s.state, std::move(changes));
  if (auto* refused = std::get_if<std::string>(&applied)) return *refused;
  (void)s.state.tables_text();
  return Published{s.state.revision, s.state.publication()};
}

json::object WifiRuntime::pull() {
  auto& s = *shared_;
  std::lock_guard guard(s.lock);
  s.merge_queue_file_locked();
  return take_pull_document(s.state, s.options.now_ms());
}

std::size_t WifiRuntime::acknowledge(const std::vector<std::string>& op_uuids) {
  auto& s = *shared_;
  std::optional<PendingSave> save;
  std::size_t removed = 0;
  {
    std::lock_guard guard(s.lock);
    removed = lan::acknowledge(s.state, op_uuids);
    if (removed > 0) save = s.prepare_save_locked();
  }
  // A failed write only means the file may give these back once more: the main device skips
  // changes it already applied.
  if (save) s.state_file.write(*save);
  return removed;
}

void WifiRuntime::revoke(std::string_view token) {
  auto& s = *shared_;
  std::optional<PendingSave> save;
  {
    std::lock_guard guard(s.lock);
    // The main device's own command: a plain comparison will do. Nothing changed, nothing written.
    const auto same = [](std::string_view a, std::string_view b) { return a == b; };
    if (revoke_sessions(s.state.sessions, token, same)) save = s.prepare_save_locked();
  }
  if (save) s.state_file.write(*save);
}

http::Response WifiRuntime::respond(const http::Request& request) {
  auto admission = shared_->admit(request);
  auto served = admission.answer ? std::move(*admission.answer) : shared_->answer(admission.route, request);
  shared_->finish(served);
  return std::move(served.response);
}

bool WifiRuntime::wait_for_connections(std::chrono::milliseconds timeout) {
  return shared_->workers->wait_idle(timeout);
}

}  // namespace quorix::lan
