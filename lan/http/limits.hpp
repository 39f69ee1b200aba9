// Every limit of the LAN HTTP layer in one place, so the reader, the listener and the tests agree.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace quorix::lan::http {

/// Bytes asked from the socket per read: one scratch buffer per connection.
inline constexpr std::size_t kReadChunk = 4096;
/// The blank line must arrive before the buffer grows past this; otherwise the request is dropped.
inline constexpr std::size_t kMaxHeadBytes = 65535;
/// A larger content-length is cut to this: a peer cannot make us buffer more than 4 MiB.
inline constexpr std::size_t kMaxBodyBytes = 4194304;

// Bodies by route, decided from the head alone: a larger declared length is refused (413) before
// a byte of the body is read. Without a session a peer can make us hold only small bodies.
/// Every route but mutate: sign-in, join and the reads (a sign-in body is under 1 KB).
inline constexpr std::size_t kSmallBodyBytes = 8192;
/// One change with its whole record (a module record is a few kilobytes of text).
inline constexpr std::size_t kMutateBodyBytes = 1048576;
/// Memory a parsed body may take, values and parser together; past it the body reads as invalid JSON.
inline constexpr std::size_t kSmallDocumentBytes = 65536;
inline constexpr std::size_t kMutateDocumentBytes = 4194304;
/// A parse is granted this plus kDocumentBytesPerBodyByte per body byte, within its route's bound.
inline constexpr std::size_t kDocumentBaseBytes = 16384;
inline constexpr std::size_t kDocumentBytesPerBodyByte = 4;
/// Bodies being read and parsed across all connections at once (raw bytes plus their parse
/// allowance); past it, a new body waits for room, then gets 503.
inline constexpr std::size_t kBodyBudgetBytes = 16777216;
inline constexpr std::chrono::milliseconds kBodyBudgetWait{5000};
/// Each blocking read or write gives up after this long, so a silent peer only holds its own thread.
inline constexpr std::chrono::milliseconds kIoTimeout{5000};
/// The whole head must arrive within this: a peer trickling a byte now and then is dropped.
inline constexpr std::chrono::milliseconds kHeadDeadline{10000};
/// The whole body must arrive within this once the head is in (4 MiB over a poor Wi-Fi link).
inline constexpr std::chrono::milliseconds kBodyDeadline{60000};

// Fair admission: peers that have not signed in get a bounded share with short deadlines, so
// signed-in sessions always find room, and one session cannot take every byte of the budget.
/// Bodies of peers without a session (sign-in, join) read at once, in all and per address; past
/// these a request is answered "busy" at once. They hold bytes of their own budget, not the
/// sessions'.
inline constexpr std::size_t kGuestBodies = 64;
inline constexpr std::size_t kGuestBodiesPerPeer = 4;
/// A sign-in body is under 1 KB: it comes with its head or soon after.
inline constexpr std::chrono::milliseconds kGuestBodyDeadline{5000};
/// What one session's bodies may hold of the body budget at once: one change of the largest
/// size with its parse allowance, not two.
inline constexpr std::size_t kSessionBodyShareBytes = 6u * 1024u * 1024u;
/// Connections whose head had not arrived whole when they were accepted (a phone sends its head
/// in one packet); past this many at once, another such connection is closed.
inline constexpr std::size_t kSlowHeadConnections = 32;

inline constexpr std::uint16_t kDefaultPort = 47820;
/// The requested port and the following ones, before falling back to a port the system chooses.
inline constexpr unsigned kPortsTried = 10;
/// The highest port the range may reach.
inline constexpr std::uint16_t kHighestRangePort = 65534;

/// A connection whose first bytes have not come is accepted after this long all the same.
inline constexpr int kDeferAcceptSeconds = 2;
/// The accept loop checks the running flag at least this often while nothing happens.
inline constexpr std::chrono::milliseconds kIdlePause{30};
/// Pause after an accept error (for instance no free descriptor), so the loop does not spin.
inline constexpr std::chrono::milliseconds kErrorPause{60};
/// Threads that accept connections and answer at once the requests that need no worker. On
/// loopback a send also runs the receiving side's work on the sender's thread; with one such
/// thread, a busy machine gave the whole server one thread's share of the processors.
inline constexpr std::size_t kAcceptThreads = 2;
/// Connection threads alive at once; past it, new connections wait in the listen backlog.
inline constexpr std::size_t kMaxConnections = 128;
/// Connections one peer address may hold at once (a browser opens six): one host cannot take
/// every slot. Past it, a new connection waits a moment for one of the peer's places, then is
/// closed; no more than this many of a peer wait.
inline constexpr std::size_t kMaxConnectionsPerPeer = 16;
inline constexpr std::chrono::milliseconds kPeerPlaceWait{500};

}  // namespace quorix::lan::http
