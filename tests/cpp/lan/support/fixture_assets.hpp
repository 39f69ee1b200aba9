// A small embedded asset table built at test time (Brotli-compressed like the real one).
#pragma once

#include <brotli/encode.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/asset_table.hpp"

namespace quorix::lan::testing {

class FixtureAssets {
 public:
  FixtureAssets(std::initializer_list<std::pair<std::string, std::string>> files) {
    for (const auto& [path, bytes] : files) {
      paths_.push_back(path);
      auto& blob = blobs_.emplace_back(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
      std::size_t size = blob.size();
      BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                            reinterpret_cast<const std::uint8_t*>(bytes.data()), &size, blob.data());
      blob.resize(size);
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
