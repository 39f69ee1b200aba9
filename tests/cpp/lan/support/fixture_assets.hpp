// A small embedded asset table built at test time (Brotli-compressed like the real one).
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/brotli_for_tests.hpp"
#include "core/asset_table.hpp"

namespace quorix::lan::testing {

class FixtureAssets {
 public:
  FixtureAssets(std::initializer_list<std::pair<std::string, std::string>> files) {
    for (const auto& [path, bytes] : files) {
      paths_.push_back(path);
      auto& blob = blobs_.emplace_back(quorix::testing::brotli_compress(bytes, 11));
      entries_.push_back({paths_.back(), std::span<const std::uint8_t>(blob), bytes.size()});
    }
    table_ = std::make_unique<host::AssetTable>(std::span<const host::AssetEntry>(entries_));
  }
  const host::AssetTable* table() const { return table_.get(); }

 private:
  std::deque<std::string> paths_;  // deque: views into earlier entries stay valid
  std::deque<std::vector<std::uint8_t>> blobs_;
  std::vector<host::AssetEntry> entries_;
  std::unique_ptr<host::AssetTable> table_;
};

}  // namespace quorix::lan::testing
