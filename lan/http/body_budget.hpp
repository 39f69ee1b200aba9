// One memory budget for the request bodies being read and parsed across every connection. Each
// route bounds one body; this bounds them all together, whatever the number of connections.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

namespace quorix::lan::http {

class BodyBudget {
  struct State {
    explicit State(std::size_t c) : capacity(c) {}
    const std::size_t capacity;
    mutable std::mutex mutex;
    std::condition_variable freed;
    std::size_t used = 0;
  };

 public:
  explicit BodyBudget(std::size_t capacity) : state_(std::make_shared<State>(capacity)) {}

  /// Bytes held by one body until it is dropped (move-only; gives the bytes back when destroyed).
  class Reservation {
   public:
    Reservation(Reservation&& other) noexcept : state_(std::move(other.state_)), bytes_(other.bytes_) { other.bytes_ = 0; }
    Reservation& operator=(Reservation&&) = delete;
    Reservation(const Reservation&) = delete;
    ~Reservation();
    std::size_t bytes() const { return bytes_; }

   private:
    friend class BodyBudget;
    Reservation(std::shared_ptr<State> state, std::size_t bytes) : state_(std::move(state)), bytes_(bytes) {}
    std::shared_ptr<State> state_;
    std::size_t bytes_;
  };

  /// Room for `bytes`, waiting up to `wait` for other bodies to finish; nullopt when none came
  /// (or when `bytes` exceeds the whole budget).
  std::optional<Reservation> reserve(std::size_t bytes, std::chrono::milliseconds wait);
  std::size_t in_use() const;
  std::size_t capacity() const { return state_->capacity; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace quorix::lan::http
