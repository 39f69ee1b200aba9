// IPv4 TCP and UDP sockets as the LAN server and its tests use them, the same on every platform.
// A socket is an int: a descriptor on POSIX, a Winsock handle on Windows (kernel handles keep
// their meaning in 32 bits), -1 when there is none. Calls retry when a signal interrupts them
// and never raise SIGPIPE; on failure they return -1 and `last_socket_error()` says why.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorix::system {

/// An IPv4 address in host byte order and a port.
struct Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
};

/// "192.168.1.20" to its address (host byte order); nullopt for anything else.
std::optional<std::uint32_t> parse_ipv4(std::string_view text);

/// The error of the last failed call on this thread, and the system's text for an error.
int last_socket_error();
std::string socket_error_text(int error);
/// The call would have had to wait (a non-blocking socket with nothing to give or take).
bool is_would_block(int error);
/// An accept that failed for this connection only (nothing pending, the peer gave up): no pause.
bool is_transient_accept_error(int error);

struct ListenOptions {
  int backlog = 128;
  /// Accept a connection only once its first bytes are in, or after this many seconds; 0 never.
  /// Best effort: where the system has no such option, connections are accepted at once.
  int defer_accept_seconds = 0;
};

/// A listening TCP socket on the endpoint (port 0: one the system chooses). A port another live
/// listener holds is refused, while one whose old connections linger may be taken again.
int listen_tcp(Endpoint at, const ListenOptions& options);

/// The address and port a socket is bound to.
std::optional<Endpoint> local_endpoint(int socket);

/// An accepted connection, non-blocking, with its peer's address; -1 when none (see the error).
int accept_connection(int listener, std::uint32_t& peer_address);

/// A blocking TCP connection to the endpoint, from `source` when given, with both time-outs set
/// and, when not 0, a receive buffer of that size (a peer that reads slowly).
int connect_tcp(Endpoint to, std::optional<std::uint32_t> source, std::chrono::milliseconds timeout,
                int receive_buffer_bytes = 0);

/// The local address a UDP "connect" to `to` selects (it only picks a route: nothing is sent).
std::optional<std::uint32_t> route_source_address(Endpoint to);

bool set_blocking(int socket, bool blocking);
void set_receive_timeout(int socket, std::chrono::milliseconds timeout);
void set_send_timeout(int socket, std::chrono::milliseconds timeout);

/// Bytes read (0: the peer closed), or -1.
std::ptrdiff_t receive(int socket, char* buffer, std::size_t size);
/// As `receive`, but never waits: -1 with a would-block error when nothing is there yet.
std::ptrdiff_t receive_now(int socket, char* buffer, std::size_t size);
/// True when bytes have arrived that nobody read yet.
bool has_unread_input(int socket);

/// Writes as many of the pieces as one system call takes, in order; the bytes written or -1.
/// With `now`, never waits (0 when nothing could be written yet).
std::ptrdiff_t send_pieces(int socket, std::span<const std::string_view> pieces, bool now = false);

/// No more bytes will be sent; the peer sees the end of the stream.
void shutdown_send(int socket);
void close_socket(int socket);

/// Another socket on the same listener, closed apart; -1 where the system cannot share one.
int duplicate_listener(int listener);

/// Wakes threads waiting in a ListenerWait: the stop signal of the accept loops.
class Waker {
 public:
  Waker();
  ~Waker();
  Waker(const Waker&) = delete;
  Waker& operator=(const Waker&) = delete;
  bool valid() const { return wait_socket_ >= 0; }
  /// The handle a ListenerWait watches; readable once `wake` was called.
  int wait_handle() const { return wait_socket_; }
  void wake();
  /// The system's text for why the waker could not be made.
  const std::string& error() const { return error_; }

 private:
  int wait_socket_ = -1;
  int signal_socket_ = -1;
  std::string error_;
};

/// Waits for a new connection on a listener or for its waker. Several threads may wait on one
/// listener; where the system allows it, a new connection wakes only one of them.
class ListenerWait {
 public:
  ListenerWait(int listener, int wake_handle);
  ~ListenerWait();
  ListenerWait(const ListenerWait&) = delete;
  ListenerWait& operator=(const ListenerWait&) = delete;

  struct Ready {
    bool woken = false;   // the waker was called
    bool pending = false; // a connection waits to be accepted
  };
  /// Waits up to `timeout`; with `accepting` false only the waker is watched.
  Ready wait(bool accepting, std::chrono::milliseconds timeout);

 private:
  int listener_;
  int wake_;
  int poller_ = -1;
  bool listening_ = false;
};

/// The machine's own host name, as other devices of the network may name it; empty if unknown.
std::string machine_name();

}  // namespace quorix::system
