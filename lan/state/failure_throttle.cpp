#include "state/failure_throttle.hpp"

#include <algorithm>

namespace quorix::lan {
namespace {

/// How far past its size the table grows rather than forget a paused address.
constexpr std::size_t kPausedEntriesFactor = 16;

}  // namespace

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
  // The stalest address that is not paused makes room: failing from many other addresses must not
  // free a paused one. Only past a hard bound, all of them paused, does the stalest go.
  const auto stalest_of = [&](bool paused_too) {
    auto best = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (!paused_too && now_ms < it->second.locked_until_ms) continue;
      if (best == entries_.end() || it->second.last_failure_ms < best->second.last_failure_ms) best = it;
    }
    return best;
  };
  if (const auto free_one = stalest_of(false); free_one != entries_.end()) {
    entries_.erase(free_one);
  } else if (entries_.size() >= policy_.max_entries * kPausedEntriesFactor) {
    entries_.erase(stalest_of(true));
  }
}

}  // namespace quorix::lan
