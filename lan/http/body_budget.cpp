#include "http/body_budget.hpp"

namespace quorix::lan::http {

BodyBudget::Reservation::~Reservation() {
  if (!state_ || bytes_ == 0) return;
  {
    std::lock_guard guard(state_->mutex);
    state_->used -= bytes_;
  }
  state_->freed.notify_all();
}

std::optional<BodyBudget::Reservation> BodyBudget::reserve(std::size_t bytes, std::chrono::milliseconds wait) {
  auto& s = *state_;
  if (bytes > s.capacity) return std::nullopt;
  std::unique_lock lock(s.mutex);
  if (!s.freed.wait_for(lock, wait, [&] { return s.capacity - s.used >= bytes; })) return std::nullopt;
  s.used += bytes;
  return Reservation(state_, bytes);
}

std::size_t BodyBudget::in_use() const {
  std::lock_guard guard(state_->mutex);
  return state_->used;
}

}  // namespace quorix::lan::http
