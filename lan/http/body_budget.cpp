/*
 * Tracks the request-body bytes held across connections in one shared State. reserve checks the
 * caller's share, waits on freed for room, then adds the bytes to used and to the owner's entry in
 * used_by. It returns a Reservation that, when destroyed, subtracts them and wakes the waiters.
 * Reservations hold the State through a shared_ptr, so they may outlive the BodyBudget.
 */
#include "http/body_budget.hpp"

namespace quorix::lan::http {

BodyBudget::Reservation::~Reservation() {
  // A moved-from reservation has bytes_ zero, so its destructor does nothing.
  if (!state_ || bytes_ == 0) return;
  {
    std::lock_guard guard(state_->mutex);
    state_->used -= bytes_;
    if (!owner_.empty()) {
      if (const auto it = state_->used_by.find(owner_); it != state_->used_by.end() && (it->second -= bytes_) == 0) {
        state_->used_by.erase(it);
      }
    }
  }
  // All waiters are woken, since each needs a different amount of room.
  state_->freed.notify_all();
}

std::optional<BodyBudget::Reservation> BodyBudget::reserve(std::size_t bytes, std::chrono::milliseconds wait,
                                                           const Share& share) {
  auto& s = *state_;
  // Written so no subtraction wraps: with capacity 16 MiB, bytes 1 MiB and keep_free 16 MiB, 16 >
  // 15 gives nullopt.
  if (bytes > s.capacity || share.keep_free > s.capacity - bytes) return std::nullopt;
  const auto limit = s.capacity - share.keep_free;
  std::unique_lock lock(s.mutex);
  const auto of_owner = [&]() -> std::size_t {
    if (share.owner.empty()) return 0;
    const auto it = s.used_by.find(share.owner);
    return it == s.used_by.end() ? 0 : it->second;
  };
  // The default owner_cap is the largest size_t, so a Share without a cap is never refused here.
  const auto over_share = [&] { return bytes > share.owner_cap || of_owner() > share.owner_cap - bytes; };
  if (over_share()) return std::nullopt;
  const auto room = [&] { return s.used <= limit && limit - s.used >= bytes; };
  // The owner's other bodies may take its share meanwhile: then it stops waiting too.
  s.freed.wait_for(lock, wait, [&] { return room() || over_share(); });
  // After a timeout, room and share are checked once more.
  if (!room() || over_share()) return std::nullopt;
  s.used += bytes;
  if (!share.owner.empty()) s.used_by[share.owner] += bytes;
  return Reservation(state_, bytes, share.owner);
}

std::optional<BodyBudget::Reservation> BodyBudget::reserve(std::size_t bytes, std::chrono::milliseconds wait) {
  return reserve(bytes, wait, Share{});
}

std::size_t BodyBudget::in_use() const {
  std::lock_guard guard(state_->mutex);
  return state_->used;
}

std::size_t BodyBudget::held_by(const std::string& owner) const {
  std::lock_guard guard(state_->mutex);
  const auto it = state_->used_by.find(owner);
  return it == state_->used_by.end() ? 0 : it->second;
}

}  // namespace quorix::lan::http
