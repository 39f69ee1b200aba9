// Failed sign-ins per account, from whatever address they come. An account tried from many
// addresses pauses, so that spreading guesses over addresses gains nothing; the addresses where
// the account signed in before go on regardless, so that nobody can lock its owner out by
// failing on purpose. Pure: the caller gives the time.
#pragma once

#include <boost/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorix::lan {

struct AccountWatchPolicy {
  unsigned free_failures = 10;              // failures an account takes before it pauses…
  std::size_t addresses_for_pause = 3;      // …once they came from at least this many addresses
  std::int64_t first_pause_ms = 30000;      // then 30 s, doubling with every further failure
  std::int64_t longest_pause_ms = 900000;   // up to 15 minutes
  std::int64_t forget_after_ms = 86400000;  // a day without failure starts the count afresh
  std::int64_t trusted_for_ms = 2592000000; // an address keeps its trust 30 days after a sign-in
  std::size_t addresses_kept = 8;           // failing addresses named to the owner, latest first
  std::size_t trusted_kept = 4;             // trusted addresses per account (phone, PC, tablet…)
  std::size_t max_accounts = 1024;          // past it, the stalest account makes room
};

class AccountWatch {
 public:
  explicit AccountWatch(AccountWatchPolicy policy = {}) : policy_(policy) {}

  /// Milliseconds left of the account's pause for this address; 0 when it may try now.
  std::int64_t paused_for_ms(std::string_view account, std::string_view address, std::int64_t now_ms) const;
  void record_failure(std::string_view account, std::string_view address, std::int64_t now_ms);
  /// The address becomes trusted for the account. The failures stay counted: an attack that
  /// goes on is not forgiven because the owner of the account got in.
  void record_success(std::string_view account, std::string_view address, std::int64_t now_ms);

  /// What the owner is shown, one object per account with failures not yet forgotten:
  /// {identifiant, echecs, adresses (latest first), nombre_adresses, dernier_echec_ms,
  /// suspendu_jusqu_ms (0 when not paused)}, the latest failure first.
  boost::json::array report(std::int64_t now_ms) const;

 private:
  struct Seen {
    std::string address;
    std::int64_t at_ms = 0;
  };
  struct Entry {
    unsigned failures = 0;
    std::size_t addresses_seen = 0;  // distinct failing addresses, beyond those kept too
    std::int64_t last_failure_ms = 0;
    std::int64_t paused_until_ms = 0;
    std::vector<Seen> failing;  // latest first, at most addresses_kept
    std::vector<Seen> trusted;  // latest first, at most trusted_kept
  };
  bool forgotten(const Entry& entry, std::int64_t now_ms) const;
  Entry& entry_for(std::string_view account, std::int64_t now_ms);

  AccountWatchPolicy policy_;
  std::unordered_map<std::string, Entry> entries_;
};

/// Whole seconds left, at least 1, for the "réessayez dans N s." answer.
std::int64_t seconds_to_wait(std::int64_t ms);

}  // namespace quorix::lan
