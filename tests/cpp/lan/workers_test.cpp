// The threads serving connections: each connection served once, concurrently, up to the cap.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "http/accept_loop.hpp"
#include "support/http_client.hpp"
#include "system/net.hpp"

using quorix::lan::http::Connection;
using quorix::lan::http::ConnectionWorkers;
using namespace std::chrono_literals;

namespace {

/// Records what was served; each call waits until `release` lets it finish.
struct Recorder {
  std::mutex m;
  std::condition_variable cv;
  std::multiset<int> served;
  std::set<std::thread::id> threads;
  int in_progress = 0;
  int most_at_once = 0;
  int release = 0;  // how many calls may finish

  void serve(int fd) {
    std::unique_lock l(m);
    served.insert(fd);
    threads.insert(std::this_thread::get_id());
    most_at_once = std::max(most_at_once, ++in_progress);
    cv.notify_all();
    cv.wait_for(l, 5s, [&] { return release > 0; });
    if (release > 0) --release;
    --in_progress;
  }
  bool wait_for(int at_once) {
    std::unique_lock l(m);
    return cv.wait_for(l, 5s, [&] { return in_progress == at_once; });
  }
  void let_finish(int n) {
    std::lock_guard l(m);
    release += n;
    cv.notify_all();
  }
};

}  // namespace

TEST(ConnectionWorkers, ServesEachConnectionOnceAndConcurrentlyUpToTheCap) {
  Recorder rec;
  auto workers = ConnectionWorkers::create({3, 100, 2s}, [&](const Connection& c, quorix::lan::http::PeerSlot&) { rec.serve(c.fd); });

  // Three connections that all block: each needs a thread of its own.
  for (int fd : {101, 102, 103}) workers->dispatch({fd, 1, {}, {}});
  ASSERT_TRUE(rec.wait_for(3));
  EXPECT_FALSE(workers->has_room());
  EXPECT_EQ(workers->busy(), 3u);
  EXPECT_FALSE(workers->wait_idle(50ms));

  rec.let_finish(3);
  ASSERT_TRUE(workers->wait_idle(5s));
  EXPECT_TRUE(workers->has_room());

  // The next ones go to the waiting threads.
  for (int fd : {104, 105, 106}) workers->dispatch({fd, 1, {}, {}});
  ASSERT_TRUE(rec.wait_for(3));
  rec.let_finish(3);
  ASSERT_TRUE(workers->wait_idle(5s));

  EXPECT_EQ(rec.served, (std::multiset<int>{101, 102, 103, 104, 105, 106}));
  EXPECT_EQ(rec.most_at_once, 3);
  EXPECT_LE(rec.threads.size(), 6u);
  workers->shutdown();
}

TEST(ConnectionWorkers, KeepsServingAfterIdleThreadsHaveEnded) {
  Recorder rec;
  rec.let_finish(1000);
  auto workers = ConnectionWorkers::create({4, 100, 20ms}, [&](const Connection& c, quorix::lan::http::PeerSlot&) { rec.serve(c.fd); });
  workers->dispatch({1, 1, {}, {}});
  ASSERT_TRUE(workers->wait_idle(5s));
  std::this_thread::sleep_for(100ms);  // the waiting thread gives up
  for (int fd = 2; fd <= 40; ++fd) workers->dispatch({fd, 1, {}, {}});
  ASSERT_TRUE(workers->wait_idle(5s));
  EXPECT_EQ(rec.served.size(), 40u);
  workers->shutdown();
}

TEST(ConnectionWorkers, PastItsPeersCapAConnectionWaitsForAPlaceThenIsClosed) {
  Recorder rec;
  auto workers = ConnectionWorkers::create({8, 1, 2s, 200ms},
                                           [&](const Connection& c, quorix::lan::http::PeerSlot&) { rec.serve(c.fd); });
  const auto late = quorix::lan::testing::loopback_socket_pair();
  const auto never = quorix::lan::testing::loopback_socket_pair();
  ASSERT_GE(late.theirs, 0);
  ASSERT_GE(never.theirs, 0);
  workers->dispatch({late.theirs + 1000, 7, {}, {}});  // served, and held until released
  ASSERT_TRUE(rec.wait_for(1));
  // The same peer again: set aside, not served and not closed yet.
  EXPECT_TRUE(workers->dispatch({late.theirs, 7, {}, {}}));
  EXPECT_TRUE(rec.wait_for(1));
  // The first ends: the one set aside gets its place, on the same thread.
  rec.let_finish(2);
  ASSERT_TRUE(workers->wait_idle(5s));
  EXPECT_EQ(rec.served, (std::multiset<int>{late.theirs + 1000, late.theirs}));
  EXPECT_EQ(rec.threads.size(), 1u);

  // A place that never comes: closed once its wait is over, whoever closes the waits.
  rec.let_finish(0);
  workers->dispatch({never.theirs + 1000, 9, {}, {}});
  ASSERT_TRUE(rec.wait_for(1));
  workers->dispatch({never.theirs, 9, {}, {}});
  workers->close_waited_out(std::chrono::steady_clock::now());
  EXPECT_FALSE(quorix::lan::testing::peer_closed_within(never.ours, 50ms));  // still open within its wait
  workers->close_waited_out(std::chrono::steady_clock::now() + 200ms);
  EXPECT_TRUE(quorix::lan::testing::peer_closed_within(never.ours, 5s));  // closed: the other end sees it
  rec.let_finish(1);
  ASSERT_TRUE(workers->wait_idle(5s));
  for (const int fd : {late.theirs, late.ours, never.ours}) quorix::system::close_socket(fd);
  workers->shutdown();
}
