/*
 * Counts the failures recorded against each account and the addresses they came from, and pauses
 * the account only once enough failures came from enough distinct addresses, with a delay that
 * doubles. record_failure and record_success both go through entry_for, which keeps the map within
 * max_accounts. paused_for_ms lets an address with a recent success through a pause. report lists
 * the accounts whose failures are still remembered. Callers pass every time in milliseconds.
 */
#include "state/account_watch.hpp"

#include <algorithm>

namespace quorix::lan {
namespace {

template <typename List>
auto find_address(List& list, std::string_view address) {
  return std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.address == address; });
}

}  // namespace

// Rounds up to whole seconds and never goes below one: 1 ms and 1000 ms give 1, 1001 ms gives 2,
// and zero or a negative value gives 1.
std::int64_t seconds_to_wait(std::int64_t ms) { return std::max<std::int64_t>(1, (ms + 999) / 1000); }

bool AccountWatch::forgotten(const Entry& entry, std::int64_t now_ms) const {
  // An entry whose last failure is old but whose pause still runs is not forgotten until that
  // pause ends.
  return now_ms - entry.last_failure_ms > policy_.forget_after_ms && now_ms >= entry.paused_until_ms;
}

std::int64_t AccountWatch::paused_for_ms(std::string_view account, std::string_view address, std::int64_t now_ms) const {
  const auto it = entries_.find(std::string(account));
  if (it == entries_.end() || now_ms >= it->second.paused_until_ms) return 0;
  const auto& trusted = it->second.trusted;
  // A success from this address within trusted_for_ms lets it through the pause; an older trusted
  // mark no longer counts.
  if (const auto t = find_address(trusted, address); t != trusted.end() && now_ms - t->at_ms <= policy_.trusted_for_ms) {
    return 0;
  }
  return it->second.paused_until_ms - now_ms;
}

AccountWatch::Entry& AccountWatch::entry_for(std::string_view account, std::int64_t now_ms) {
  auto it = entries_.find(std::string(account));
  if (it != entries_.end()) return it->second;
  // At the cap, forgotten entries with no trusted address go first; if that frees nothing, the
  // entry with the oldest last failure is evicted so the new one fits.
  if (entries_.size() >= policy_.max_accounts) {
    std::erase_if(entries_, [&](const auto& kv) { return forgotten(kv.second, now_ms) && kv.second.trusted.empty(); });
    if (entries_.size() >= policy_.max_accounts) {
      entries_.erase(std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        return a.second.last_failure_ms < b.second.last_failure_ms;
      }));
    }
  }
  return entries_.emplace(std::string(account), Entry{}).first->second;
}

void AccountWatch::record_failure(std::string_view account, std::string_view address, std::int64_t now_ms) {
  auto& entry = entry_for(account, now_ms);
  // A failure after the forget period starts the count again, so old failures do not lengthen the
  // next pause.
  if (entry.failures > 0 && forgotten(entry, now_ms)) {
    entry.failures = 0;
    entry.addresses_seen = 0;
    entry.failing.clear();
  }
  ++entry.failures;
  entry.last_failure_ms = now_ms;
  // The most recent address is kept first; a repeated one moves to the front without counting
  // again, but one pushed out past addresses_kept counts anew when it returns.
  if (const auto seen = find_address(entry.failing, address); seen != entry.failing.end()) {
    entry.failing.erase(seen);
  } else {
    ++entry.addresses_seen;
  }
  entry.failing.insert(entry.failing.begin(), Seen{std::string(address), now_ms});
  if (entry.failing.size() > policy_.addresses_kept) entry.failing.pop_back();

  // One address alone is held back by its own count; only many addresses pause the account.
  if (entry.failures >= policy_.free_failures && entry.addresses_seen >= policy_.addresses_for_pause) {
    // The shift is capped at 20 and the result at longest_pause_ms: with free_failures 5, the
    // seventh failure pauses for first_pause_ms times 4.
    const auto doublings = std::min<unsigned>(entry.failures - policy_.free_failures, 20);
    entry.paused_until_ms = now_ms + std::min(policy_.first_pause_ms << doublings, policy_.longest_pause_ms);
  }
}

void AccountWatch::record_success(std::string_view account, std::string_view address, std::int64_t now_ms) {
  auto& trusted = entry_for(account, now_ms).trusted;
  // A success refreshes only this address's trust; it clears neither the failure count nor the
  // pause.
  if (const auto t = find_address(trusted, address); t != trusted.end()) trusted.erase(t);
  trusted.insert(trusted.begin(), Seen{std::string(address), now_ms});
  if (trusted.size() > policy_.trusted_kept) trusted.pop_back();
}

boost::json::array AccountWatch::report(std::int64_t now_ms) const {
  std::vector<std::pair<const std::string*, const Entry*>> shown;
  for (const auto& [account, entry] : entries_) {
    // Only remembered failures are shown, newest first; a pause already over is reported as 0.
    if (entry.failures > 0 && !forgotten(entry, now_ms)) shown.emplace_back(&account, &entry);
  }
  std::sort(shown.begin(), shown.end(),
            [](const auto& a, const auto& b) { return a.second->last_failure_ms > b.second->last_failure_ms; });
  boost::json::array out;
  for (const auto& [account, entry] : shown) {
    boost::json::array addresses;
    for (const auto& seen : entry->failing) addresses.emplace_back(seen.address);
    out.push_back(boost::json::object{
        {"identifiant", *account},
        {"echecs", entry->failures},
        {"adresses", std::move(addresses)},
        {"nombre_adresses", entry->addresses_seen},
        {"dernier_echec_ms", entry->last_failure_ms},
        {"suspendu_jusqu_ms", now_ms < entry->paused_until_ms ? entry->paused_until_ms : 0},
    });
  }
  return out;
}

}  // namespace quorix::lan
