// Sockets on POSIX systems (Linux first: epoll, accept4, TCP_DEFER_ACCEPT where they exist).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/epoll.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <system_error>

#include "system/net.hpp"

namespace quorix::system {
namespace {

// Endpoint keeps host byte order and sockaddr_in wants network order: port 8080 (0x1F90) is stored
// as the bytes 1F 90 whatever the machine's order.
sockaddr_in to_sockaddr(Endpoint e) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(e.port);
  sa.sin_addr.s_addr = htonl(e.address);
  return sa;
}

// Splits milliseconds into seconds and microseconds: 2500 ms gives tv_sec 2 and tv_usec 500000. A
// zero time-out gives 0/0, which the socket options read as no time-out at all.
void set_timeout(int fd, int option, std::chrono::milliseconds timeout) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

/// Closes without losing the error that made us give up.
int close_keeping_errno(int fd) {
  // close may overwrite errno, and callers read last_socket_error() after the -1, so the failing
  // call's error is put back.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  // Returning -1 lets a caller write "return close_keeping_errno(fd);" in one step.
  return -1;
}

}  // namespace

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
  in_addr a{};
  if (::inet_pton(AF_INET, std::string(text).c_str(), &a) != 1) return std::nullopt;
  return ntohl(a.s_addr);
}

int last_socket_error() { return errno; }
std::string socket_error_text(int error) { return std::system_category().message(error); }
bool is_would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK; }
// EAGAIN: nothing pending (another loop took it); EINTR: a signal; ECONNABORTED: the peer reset
// before the accept.
bool is_transient_accept_error(int error) { return is_would_block(error) || error == EINTR || error == ECONNABORTED; }

int listen_tcp(Endpoint at, const ListenOptions& options) {
  const auto sa = to_sockaddr(at);
  // SOCK_CLOEXEC keeps the socket out of programs this process starts with exec.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Lets a restart reuse a port whose old connections linger in TIME_WAIT; on Linux it never
  // allows two live listeners on one port, so a port range still moves past a port in use.
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // Whichever of bind or listen fails, its errno survives the close.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, options.backlog) != 0) {
    return close_keeping_errno(fd);
  }
#ifdef TCP_DEFER_ACCEPT
  // Set after listen; a failure of the option is ignored, so connections are then accepted at
  // once.
  if (options.defer_accept_seconds > 0) {
    const int seconds = options.defer_accept_seconds;
    ::setsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
  }
#endif
  return fd;
}

std::optional<Endpoint> local_endpoint(int socket) {
  sockaddr_in local{};
  socklen_t len = sizeof local;
  // A non-IPv4 family is refused, since the result is read as sockaddr_in.
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET) {
    return std::nullopt;
  }
  return Endpoint{ntohl(local.sin_addr.s_addr), ntohs(local.sin_port)};
}

int accept_connection(int listener, std::uint32_t& peer_address) {
  sockaddr_in peer{};
  socklen_t peer_size = sizeof peer;
#ifdef __linux__
  // accept4 sets close-on-exec and non-blocking in the same call; elsewhere they are set in two
  // steps after accept.
  const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &peer_size, SOCK_CLOEXEC | SOCK_NONBLOCK);
#else
  const int fd = ::accept(listener, reinterpret_cast<sockaddr*>(&peer), &peer_size);
  if (fd >= 0) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    set_blocking(fd, false);
  }
#endif
  if (fd < 0) return -1;
  // The system may write back a shorter address; anything not a full IPv4 address gives peer 0.
  const bool ipv4 = peer_size >= sizeof peer && peer.sin_family == AF_INET;
  peer_address = ipv4 ? ntohl(peer.sin_addr.s_addr) : 0u;
  return fd;
}

int connect_tcp(Endpoint to, std::optional<std::uint32_t> source, std::chrono::milliseconds timeout,
                int receive_buffer_bytes) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (source) {
    // Port 0: the system picks the local port, only the source address is fixed.
    const auto local = to_sockaddr({*source, 0});
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return close_keeping_errno(fd);
  }
  // Set before connect, since the window offered during the handshake follows the receive buffer's
  // size.
  if (receive_buffer_bytes > 0) {
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer_bytes, sizeof receive_buffer_bytes);
  }
  // On Linux the send time-out also bounds the connect below.
  set_timeout(fd, SO_RCVTIMEO, timeout);
  set_timeout(fd, SO_SNDTIMEO, timeout);
  const auto sa = to_sockaddr(to);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) return close_keeping_errno(fd);
  return fd;
}

std::optional<std::uint32_t> route_source_address(Endpoint to) {
  // A UDP connect sends nothing; it only asks the routing table which local address would be used.
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::optional<std::uint32_t> result;
  const auto any = to_sockaddr({0, 0});
  const auto remote = to_sockaddr(to);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0 &&
      ::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0) {
    // Only the address is kept; the port the system chose is dropped.
    if (const auto local = local_endpoint(fd)) result = local->address;
  }
  ::close(fd);
  return result;
}

bool set_blocking(int socket, bool blocking) {
  const int flags = ::fcntl(socket, F_GETFL);
  if (flags < 0) return false;
  // Changes only O_NONBLOCK, keeping the other status flags.
  const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  // When the flag is already as wanted the second fcntl is skipped and the result is true.
  return wanted == flags || ::fcntl(socket, F_SETFL, wanted) == 0;
}

void set_receive_timeout(int socket, std::chrono::milliseconds timeout) { set_timeout(socket, SO_RCVTIMEO, timeout); }
void set_send_timeout(int socket, std::chrono::milliseconds timeout) { set_timeout(socket, SO_SNDTIMEO, timeout); }

// A signal interrupting recv retries; 0 means the peer closed, -1 any other error.
std::ptrdiff_t receive(int socket, char* buffer, std::size_t size) {
  for (;;) {
    const auto n = ::recv(socket, buffer, size, 0);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

std::ptrdiff_t receive_now(int socket, char* buffer, std::size_t size) {
  for (;;) {
    // MSG_DONTWAIT applies to this call only, leaving the socket's own blocking mode alone.
    const auto n = ::recv(socket, buffer, size, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

// MSG_PEEK leaves the byte queued for the next receive; a closed peer or an error both give false.
bool has_unread_input(int socket) {
  char probe;
  return ::recv(socket, &probe, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

std::ptrdiff_t send_pieces(int socket, std::span<const std::string_view> pieces, bool now) {
  // At most IOV_MAX pieces go in one call; the rest are left for the caller, who sees fewer bytes
  // written and sends again.
  std::array<iovec, IOV_MAX> iov;
  const auto count = std::min<std::size_t>(pieces.size(), iov.size());
  // iovec takes a non-const pointer, but sendmsg only reads from it.
  for (std::size_t i = 0; i < count; ++i) iov[i] = {const_cast<char*>(pieces[i].data()), pieces[i].size()};
  msghdr msg{};
  msg.msg_iov = iov.data();
  msg.msg_iovlen = count;
  for (;;) {
    // MSG_NOSIGNAL makes a write to a closed peer return EPIPE instead of raising SIGPIPE.
    const auto sent = ::sendmsg(socket, &msg, MSG_NOSIGNAL | (now ? MSG_DONTWAIT : 0));
    if (sent < 0 && errno == EINTR) continue;
    // With now, a full send buffer reads as 0 bytes written, not as an error.
    if (sent < 0 && now && is_would_block(errno)) return 0;
    return sent;
  }
}

void shutdown_send(int socket) { ::shutdown(socket, SHUT_WR); }
void close_socket(int socket) { ::close(socket); }

// A new descriptor for the same open socket: closing one leaves the other listening.
int duplicate_listener(int listener) { return ::fcntl(listener, F_DUPFD_CLOEXEC, 0); }

Waker::Waker() {
  int ends[2];
  // Non-blocking, so wake never stalls when the pipe is full.
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    error_ = socket_error_text(errno);
    return;
  }
  wait_socket_ = ends[0];
  signal_socket_ = ends[1];
}

Waker::~Waker() {
  if (wait_socket_ >= 0) ::close(wait_socket_);
  if (signal_socket_ >= 0) ::close(signal_socket_);
}

void Waker::wake() {
  if (signal_socket_ < 0) return;
  const char byte = 1;
  // A failed write (full pipe) still leaves the read end readable, so no wake is lost.
  [[maybe_unused]] const auto n = ::write(signal_socket_, &byte, 1);
}

ListenerWait::ListenerWait(int listener, int wake_handle) : listener_(listener), wake_(wake_handle) {
#ifdef __linux__
  // Only the waker is registered here; the listener is added on the first accepting wait. If epoll
  // cannot be made, wait falls back to poll.
  poller_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (poller_ >= 0) {
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = wake_;
    ::epoll_ctl(poller_, EPOLL_CTL_ADD, wake_, &wake);
  }
#endif
}

ListenerWait::~ListenerWait() {
  if (poller_ >= 0) ::close(poller_);
}

ListenerWait::Ready ListenerWait::wait(bool accepting, std::chrono::milliseconds timeout) {
  Ready ready;
  // A negative time-out makes both epoll_wait and poll wait with no limit.
  const int ms = static_cast<int>(timeout.count());
#ifdef __linux__
  // Several loops may wait on one listening socket: an exclusive wait wakes one of them per new
  // connection, not all. The waker wakes them all.
  if (poller_ >= 0) {
    // The registration changes only when accepting differs from the last wait, with listening_
    // recording what the poller holds.
    if (accepting != listening_) {
      epoll_event listen_event{};
      listen_event.events = EPOLLIN | EPOLLEXCLUSIVE;
      listen_event.data.fd = listener_;
      ::epoll_ctl(poller_, accepting ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, listener_, &listen_event);
      listening_ = accepting;
    }
    epoll_event events[2];
    // On error or EINTR count is -1, the loop does not run, and both flags stay false.
    const int count = ::epoll_wait(poller_, events, 2, ms);
    for (int i = 0; i < count; ++i) {
      if (events[i].data.fd == wake_) ready.woken = true;
      if (events[i].data.fd == listener_) ready.pending = true;
    }
    return ready;
  }
#endif
  // Without epoll, poll does the same with every loop woken.
  pollfd fds[2] = {{wake_, POLLIN, 0}, {listener_, POLLIN, 0}};
  ::poll(fds, accepting ? 2 : 1, ms);
  ready.woken = (fds[0].revents & POLLIN) != 0;
  // With accepting false only the waker was passed to poll, so the listener's entry is not read.
  ready.pending = accepting && (fds[1].revents & POLLIN) != 0;
  return ready;
}

std::string machine_name() {
  std::array<char, HOST_NAME_MAX + 1> name{};
  // One byte is held back so the name stays zero-terminated even when gethostname truncates it.
  if (::gethostname(name.data(), name.size() - 1) != 0) return {};
  return std::string(name.data());
}

}  // namespace quorix::system
