// One memory budget for the request bodies being read and parsed across every connection. Each
// route bounds one body; this bounds them all together, whatever the number of connections.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace quorix::lan::http {

class BodyBudget {
  struct State {
    explicit State(std::size_t c) : capacity(c) {}
    const std::size_t capacity;
    mutable std::mutex mutex;
    std::condition_variable freed;
    std::size_t used = 0;
    std::unordered_map<std::string, std::size_t> used_by;  // owners holding bytes now
  };

 public:
  explicit BodyBudget(std::size_t capacity) : state_(std::make_shared<State>(capacity)) {}

  /// Bytes held by one body until it is dropped (move-only; gives the bytes back when destroyed).
  class Reservation {
   public:
    Reservation(Reservation&& other) noexcept
        : state_(std::move(other.state_)), bytes_(other.bytes_), owner_(std::move(other.owner_)) {
      other.bytes_ = 0;
    }
    Reservation& operator=(Reservation&&) = delete;
    Reservation(const Reservation&) = delete;
    ~Reservation();
    std::size_t bytes() const { return bytes_; }

   private:
    friend class BodyBudget;
    Reservation(std::shared_ptr<State> state, std::size_t bytes, std::string owner)
        : state_(std::move(state)), bytes_(bytes), owner_(std::move(owner)) {}
    std::shared_ptr<State> state_;
    std::size_t bytes_;
    std::string owner_;
  };

  /// Who asks, and how much of the budget they may hold: one peer or one session must not take
  /// every byte, and the room other kinds of bodies need is kept free for them.
  struct Share {
    std::string owner;  // empty: nobody in particular (no share of its own)
    std::size_t owner_cap = static_cast<std::size_t>(-1);
    std::size_t keep_free = 0;  // bytes left for others, whoever waits
  };

  /// Room for `bytes`, waiting up to `wait` for other bodies to finish; nullopt when none came
  /// (or when `bytes` exceeds the whole budget). An owner past its share gets nullopt at once:
  /// only its own bodies could make room, and it would wait on itself.
  std::optional<Reservation> reserve(std::size_t bytes, std::chrono::milliseconds wait, const Share& share);
  std::optional<Reservation> reserve(std::size_t bytes, std::chrono::milliseconds wait);
  /// Bytes one owner holds now.
  std::size_t held_by(const std::string& owner) const;
  std::size_t in_use() const;
  std::size_t capacity() const { return state_->capacity; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace quorix::lan::http
