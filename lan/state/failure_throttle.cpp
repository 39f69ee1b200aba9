#include "state/failure_throttle.hpp"

#include <algorithm>

namespace quorix::lan {

std::int64_t FailureThrottle::locked_for_ms(std::string_view key, std::int64_t now_ms) const {
  const auto it = entries_.find(std::string(key));
  return it != entries_.end() && now_ms < it->second.locked_until_ms ? it->second.locked_until_ms - now_ms : 0;
}

void FailureThrottle::record_failure(std::string_view key, std::int64_t now_ms) {
  auto it = entries_.find(std::string(key));
  if (it == entries_.end()) {
    if (entries_.size() >= policy_.max_entries) make_room(now_ms);
    it = entries_.emplace(std::string(key), Entry{}).first;
  } else if (now_ms - it->second.last_failure_ms > policy_.forget_after_ms) {
    it->second = Entry{};
  }
  auto& entry = it->second;
  ++entry.failures;
  entry.last_failure_ms = now_ms;
  if (entry.failures >= policy_.free_failures) {
    // 30 s << n overflows nothing while n stays small; the cap is reached long before.
    const auto doublings = std::min<unsigned>(entry.failures - policy_.free_failures, 20);
    const auto lock = std::min(policy_.first_lock_ms << doublings, policy_.longest_lock_ms);
    entry.locked_until_ms = now_ms + lock;
  }
}

void FailureThrottle::reset(std::string_view key) {
  if (const auto it = entries_.find(std::string(key)); it != entries_.end()) entries_.erase(it);
}

void FailureThrottle::make_room(std::int64_t now_ms) {
  std::erase_if(entries_, [&](const auto& kv) {
    return now_ms >= kv.second.locked_until_ms && now_ms - kv.second.last_failure_ms > policy_.forget_after_ms;
  });
  if (entries_.size() < policy_.max_entries) return;
  const auto stalest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
    return a.second.last_failure_ms < b.second.last_failure_ms;
  });
  entries_.erase(stalest);
}

}  // namespace quorix::lan
