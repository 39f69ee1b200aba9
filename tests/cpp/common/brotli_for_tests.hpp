// Brotli streams for test fixtures. With Debian's encoder (Linux builds) the bytes are really
// compressed; where no encoder is at hand (the Windows build carries only the decoder) they are
// stored in uncompressed meta-blocks, still a valid stream the decoder under test must read.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#if __has_include(<brotli/encode.h>)
#include <brotli/encode.h>
#define QUORIX_TEST_BROTLI_ENCODER 1
#endif

namespace quorix::testing {

inline std::vector<std::uint8_t> brotli_compress(std::string_view raw, int quality = 5) {
#ifdef QUORIX_TEST_BROTLI_ENCODER
  std::size_t size = BrotliEncoderMaxCompressedSize(raw.size()) + 16;
  std::vector<std::uint8_t> out(size);
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                             reinterpret_cast<const std::uint8_t*>(raw.data()), &size, out.data())) {
    return {};
  }
  out.resize(size);
  return out;
#else
  (void)quality;
  std::vector<std::uint8_t> out;
  std::uint32_t bits = 0;
  int count = 0;
  auto put = [&](std::uint32_t value, int n) {  // least significant bit first
    bits |= value << count;
    count += n;
    while (count >= 8) {
      out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  auto flush = [&] {
    if (count > 0) put(0, 8 - count);
  };
  put(0, 1);  // window of 2^16 bytes
  constexpr std::size_t kChunk = 65536;  // MLEN in four nibbles
  for (std::size_t at = 0; at < raw.size(); at += kChunk) {
    const auto piece = raw.substr(at, kChunk);
    put(0, 1);                                          // ISLAST
    put(0, 2);                                          // MNIBBLES: 4
    put(static_cast<std::uint32_t>(piece.size() - 1), 16);  // MLEN - 1
    put(1, 1);                                          // ISUNCOMPRESSED
    flush();
    out.insert(out.end(), piece.begin(), piece.end());
  }
  put(1, 1);  // ISLAST
  put(1, 1);  // ISLASTEMPTY
  flush();
  return out;
#endif
}

}  // namespace quorix::testing
