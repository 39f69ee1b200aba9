// Counting failed sign-ins and joins by peer address, and the growing pause that follows: a
// six-digit PIN or invitation code cannot be walked over the network from one address. Pure: the
// caller gives the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorix::lan {

struct ThrottlePolicy {
  unsigned free_failures = 5;                // the fifth failure in a row locks
  std::int64_t first_lock_ms = 30000;        // then 30 s, doubling with every further failure
  std::int64_t longest_lock_ms = 900000;     // up to 15 minutes
  std::int64_t forget_after_ms = 86400000;   // a day without failure starts the count afresh
  std::size_t max_entries = 1024;            // past it, the stalest entry makes room
};

class FailureThrottle {
 public:
  explicit FailureThrottle(ThrottlePolicy policy = {}) : policy_(policy) {}

  /// True while the key is locked out.
  bool locked(std::string_view key, std::int64_t now_ms) const { return locked_for_ms(key, now_ms) > 0; }
  /// Milliseconds left of the key's lockout; 0 when it is free.
  std::int64_t locked_for_ms(std::string_view key, std::int64_t now_ms) const;
  /// One more failure for the key; may start or lengthen its lockout.
  void record_failure(std::string_view key, std::int64_t now_ms);
  /// A success: the key's count starts afresh.
  void reset(std::string_view key);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    unsigned failures = 0;
    std::int64_t last_failure_ms = 0;
    std::int64_t locked_until_ms = 0;
  };
  void make_room(std::int64_t now_ms);

  ThrottlePolicy policy_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace quorix::lan
