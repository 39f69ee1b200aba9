// Sockets on Windows (Winsock 2). Differences from POSIX that matter here: time-outs are given in
// milliseconds (a timeval would be read as milliseconds too: 1 s would become 1 ms); a port is
// held exclusively (SO_REUSEADDR would let a second listener share it); handles are not inherited
// by the programs the host starts; there is no SIGPIPE to avoid.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <mutex>
#include <string>

#include "system/net.hpp"
#include "system/win32/wide_text.hpp"

namespace quorix::system {
namespace {

/// Winsock needs starting once per process before any other call.
void ensure_winsock() {
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
  });
}

// A SOCKET is a kernel handle: its value fits in 32 bits, so it travels as an int.
SOCKET to_socket(int fd) { return fd < 0 ? INVALID_SOCKET : static_cast<SOCKET>(static_cast<unsigned>(fd)); }
int to_fd(SOCKET s) { return s == INVALID_SOCKET ? -1 : static_cast<int>(s); }

sockaddr_in to_sockaddr(Endpoint e) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(e.port);
  sa.sin_addr.s_addr = htonl(e.address);
  return sa;
}

SOCKET new_socket(int type, int protocol) {
  ensure_winsock();
  return ::WSASocketW(AF_INET, type, protocol, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

/// Closes without losing the error that made us give up.
int close_keeping_error(SOCKET s) {
  const int saved = ::WSAGetLastError();
  ::closesocket(s);
  ::WSASetLastError(saved);
  return -1;
}

void set_timeout(int fd, int option, std::chrono::milliseconds timeout) {
  const DWORD ms = static_cast<DWORD>(std::max<std::int64_t>(timeout.count(), 1));
  ::setsockopt(to_socket(fd), SOL_SOCKET, option, reinterpret_cast<const char*>(&ms), sizeof ms);
}

}  // namespace

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
  in_addr a{};
  if (::inet_pton(AF_INET, std::string(text).c_str(), &a) != 1) return std::nullopt;
  return ntohl(a.s_addr);
}

int last_socket_error() { return ::WSAGetLastError(); }

std::string socket_error_text(int error) { return win32::error_text(static_cast<DWORD>(error)); }

bool is_would_block(int error) { return error == WSAEWOULDBLOCK; }
bool is_transient_accept_error(int error) {
  return error == WSAEWOULDBLOCK || error == WSAEINTR || error == WSAECONNRESET || error == WSAECONNABORTED;
}

int listen_tcp(Endpoint at, const ListenOptions& options) {
  const SOCKET s = new_socket(SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return -1;
  // Exclusive: with SO_REUSEADDR another program could bind the same port and take our connections.
  const BOOL one = TRUE;
  ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&one), sizeof one);
  const auto sa = to_sockaddr(at);
  if (::bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 || ::listen(s, options.backlog) != 0) {
    return close_keeping_error(s);
  }
  // No deferred accept here: a connection is accepted at once and its first bytes waited for by
  // the accept loop's first read or by a worker.
  return to_fd(s);
}

std::optional<Endpoint> local_endpoint(int socket) {
  sockaddr_in local{};
  int len = sizeof local;
  if (::getsockname(to_socket(socket), reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET) {
    return std::nullopt;
  }
  return Endpoint{ntohl(local.sin_addr.s_addr), ntohs(local.sin_port)};
}

int accept_connection(int listener, std::uint32_t& peer_address) {
  sockaddr_in peer{};
  int peer_size = sizeof peer;
  const SOCKET s = ::accept(to_socket(listener), reinterpret_cast<sockaddr*>(&peer), &peer_size);
  if (s == INVALID_SOCKET) return -1;
  ::SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
  set_blocking(to_fd(s), false);
  const bool ipv4 = peer_size >= static_cast<int>(sizeof peer) && peer.sin_family == AF_INET;
  peer_address = ipv4 ? ntohl(peer.sin_addr.s_addr) : 0u;
  return to_fd(s);
}

int connect_tcp(Endpoint to, std::optional<std::uint32_t> source, std::chrono::milliseconds timeout,
                int receive_buffer_bytes) {
  const SOCKET s = new_socket(SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return -1;
  if (source) {
    const auto local = to_sockaddr({*source, 0});
    if (::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return close_keeping_error(s);
  }
  if (receive_buffer_bytes > 0) {
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receive_buffer_bytes),
                 sizeof receive_buffer_bytes);
  }
  set_timeout(to_fd(s), SO_RCVTIMEO, timeout);
  set_timeout(to_fd(s), SO_SNDTIMEO, timeout);
  const auto sa = to_sockaddr(to);
  if (::connect(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) return close_keeping_error(s);
  return to_fd(s);
}

std::optional<std::uint32_t> route_source_address(Endpoint to) {
  const SOCKET s = new_socket(SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) return std::nullopt;
  std::optional<std::uint32_t> result;
  const auto any = to_sockaddr({0, 0});
  const auto remote = to_sockaddr(to);
  if (::bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0 &&
      ::connect(s, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0) {
    if (const auto local = local_endpoint(to_fd(s))) result = local->address;
  }
  ::closesocket(s);
  return result;
}

bool set_blocking(int socket, bool blocking) {
  u_long mode = blocking ? 0 : 1;
  return ::ioctlsocket(to_socket(socket), FIONBIO, &mode) == 0;
}

void set_receive_timeout(int socket, std::chrono::milliseconds timeout) { set_timeout(socket, SO_RCVTIMEO, timeout); }
void set_send_timeout(int socket, std::chrono::milliseconds timeout) { set_timeout(socket, SO_SNDTIMEO, timeout); }

std::ptrdiff_t receive(int socket, char* buffer, std::size_t size) {
  const int n = ::recv(to_socket(socket), buffer, static_cast<int>(std::min<std::size_t>(size, INT_MAX)), 0);
  return n == SOCKET_ERROR ? -1 : n;
}

std::ptrdiff_t receive_now(int socket, char* buffer, std::size_t size) {
  // Only called on sockets the accept loop holds non-blocking.
  return receive(socket, buffer, size);
}

bool has_unread_input(int socket) {
  u_long pending = 0;
  return ::ioctlsocket(to_socket(socket), FIONREAD, &pending) == 0 && pending > 0;
}

std::ptrdiff_t send_pieces(int socket, std::span<const std::string_view> pieces, bool now) {
  std::array<WSABUF, 64> buffers;
  const auto count = std::min<std::size_t>(pieces.size(), buffers.size());
  for (std::size_t i = 0; i < count; ++i) {
    buffers[i].buf = const_cast<char*>(pieces[i].data());
    buffers[i].len = static_cast<ULONG>(std::min<std::size_t>(pieces[i].size(), 1u << 30));
  }
  DWORD sent = 0;
  if (::WSASend(to_socket(socket), buffers.data(), static_cast<DWORD>(count), &sent, 0, nullptr, nullptr) != 0) {
    if (now && is_would_block(::WSAGetLastError())) return 0;
    return -1;
  }
  return static_cast<std::ptrdiff_t>(sent);
}

void shutdown_send(int socket) { ::shutdown(to_socket(socket), SD_SEND); }
void close_socket(int socket) { ::closesocket(to_socket(socket)); }

// A socket cannot be duplicated inside one process: one accept loop serves the listener.
int duplicate_listener(int) {
  ::WSASetLastError(WSAEOPNOTSUPP);
  return -1;
}

Waker::Waker() {
  // A UDP socket on loopback connected to itself: a datagram to itself makes it readable, which
  // WSAPoll sees like any socket (a pipe it could not watch).
  const SOCKET s = new_socket(SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) {
    error_ = socket_error_text(::WSAGetLastError());
    return;
  }
  const auto loopback = to_sockaddr({INADDR_LOOPBACK, 0});
  sockaddr_in bound{};
  int len = sizeof bound;
  if (::bind(s, reinterpret_cast<const sockaddr*>(&loopback), sizeof loopback) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&bound), &len) != 0 ||
      ::connect(s, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) != 0) {
    error_ = socket_error_text(::WSAGetLastError());
    ::closesocket(s);
    return;
  }
  set_blocking(to_fd(s), false);
  wait_socket_ = to_fd(s);
}

Waker::~Waker() {
  if (wait_socket_ >= 0) ::closesocket(to_socket(wait_socket_));
}

void Waker::wake() {
  if (wait_socket_ < 0) return;
  const char byte = 1;
  ::send(to_socket(wait_socket_), &byte, 1, 0);
}

ListenerWait::ListenerWait(int listener, int wake_handle) : listener_(listener), wake_(wake_handle) {}
ListenerWait::~ListenerWait() = default;

ListenerWait::Ready ListenerWait::wait(bool accepting, std::chrono::milliseconds timeout) {
  Ready ready;
  WSAPOLLFD fds[2] = {{to_socket(wake_), POLLRDNORM, 0}, {to_socket(listener_), POLLRDNORM, 0}};
  if (::WSAPoll(fds, accepting ? 2 : 1, static_cast<INT>(timeout.count())) == SOCKET_ERROR) {
    ::Sleep(static_cast<DWORD>(timeout.count()));  // never spin on a failing wait
    return ready;
  }
  ready.woken = (fds[0].revents & (POLLRDNORM | POLLERR | POLLHUP)) != 0;
  ready.pending = accepting && (fds[1].revents & POLLRDNORM) != 0;
  return ready;
}

std::string machine_name() {
  wchar_t name[256];
  DWORD size = 256;
  if (!::GetComputerNameExW(ComputerNameDnsHostname, name, &size)) return {};
  return win32::utf8_from_wide({name, size});
}

}  // namespace quorix::system
