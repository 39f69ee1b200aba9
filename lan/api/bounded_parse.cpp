#include "api/bounded_parse.hpp"

#include <boost/json/parser.hpp>

#include "state/state_file.hpp"

#include <atomic>
#include <memory>
#include <new>

namespace quorix::lan::api {
namespace {

/// Ordinary heap memory that refuses to grow past a limit while a parse runs. Once the parse is
/// over it only passes calls through: the parsed values may still be copied and changed.
class BudgetResource final : public json::memory_resource {
 public:
  /// `armed` is shared with the caller: the storage owns this resource, so the caller keeps no
  /// pointer into it (the storage's own object is no BudgetResource*).
  BudgetResource(std::size_t limit, std::shared_ptr<std::atomic<bool>> armed) : limit_(limit), armed_(std::move(armed)) {}

 private:
  void* do_allocate(std::size_t bytes, std::size_t align) override {
    if (armed_->load(std::memory_order_relaxed)) {
      if (bytes > limit_ - used_) throw std::bad_alloc();
      used_ += bytes;
    }
    if (align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(bytes);
    return ::operator new(bytes, std::align_val_t(align));
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t align) override {
    if (armed_->load(std::memory_order_relaxed)) used_ -= bytes;
    if (align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      ::operator delete(p);
    } else {
      ::operator delete(p, std::align_val_t(align));
    }
  }
  bool do_is_equal(const json::memory_resource& other) const noexcept override { return this == &other; }

  const std::size_t limit_;
  std::size_t used_ = 0;  // only touched while armed, on the parsing thread
  const std::shared_ptr<std::atomic<bool>> armed_;
};

}  // namespace

json::object parse_body_within(std::string_view body, std::size_t max_bytes) {
  if (body.empty() || max_bytes == 0) return {};
  auto armed = std::make_shared<std::atomic<bool>>(true);
  auto storage = json::make_shared_resource<BudgetResource>(max_bytes, armed);
  // Built in place: an assignment into a value of other storage would copy it outside the budget.
  json::value parsed = [&]() -> json::value {
    try {
      // The parser's stack lives in the same budget: it holds every element of an open array
      // before the array itself is built.
      // Bounded below what the state file is read with, so a change kept there always reads back.
      json::parse_options options;
      options.max_depth = kChangeMaxDepth;
      json::parser parser(storage, options);
      parser.reset(storage);
      std::error_code ec;
      parser.write(body.data(), body.size(), ec);  // the whole text, nothing after the value
      if (ec) return nullptr;
      return parser.release();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }();
  armed->store(false, std::memory_order_relaxed);
  if (!parsed.is_object()) return {};
  return std::move(parsed.get_object());
}

}  // namespace quorix::lan::api
