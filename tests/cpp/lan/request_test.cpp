// Reading and parsing raw requests: the head bound, header rules, URL decoding, body rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "http/limits.hpp"
#include "http/reader.hpp"
#include "http/request.hpp"

using namespace quorix::lan::http;

namespace {

/// Serves scripted bytes in chunks of at most `chunk`, then an end of stream (or an error).
class ScriptedSource final : public ByteSource {
 public:
  // chunk sets the largest piece one read hands out, whatever buffer size the reader offers.
  ScriptedSource(std::string bytes, std::size_t chunk, bool fail_at_end = false)
      : bytes_(std::move(bytes)), chunk_(chunk), fail_at_end_(fail_at_end) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    // At the end of the script, 0 simulates a closed connection and -1 a read error.
    if (pos_ == bytes_.size()) return fail_at_end_ ? -1 : 0;
    // For example, with chunk 3 and 5 bytes left, a read into a 4096-byte buffer returns 3.
    const auto n = std::min({size, chunk_, bytes_.size() - pos_});
    std::copy_n(bytes_.data() + pos_, n, buffer);
    pos_ += n;
    total_read_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  std::size_t total_read() const { return total_read_; }

 private:
  std::string bytes_;
  std::size_t chunk_;
  bool fail_at_end_;
  std::size_t pos_ = 0;
  std::size_t total_read_ = 0;
};

/// Never ends: a peer that keeps sending body bytes.
class EndlessSource final : public ByteSource {
 public:
  // Sends the head, then fills every later buffer with 'x'. It never returns 0, so only the
  // reader's own bounds can stop it.
  explicit EndlessSource(std::string head) : head_(std::move(head)) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    std::size_t n = 0;
    while (n < size && sent_ < head_.size()) buffer[n++] = head_[sent_++];
    while (n < size) buffer[n++] = 'x';
    // total counts every byte handed out, which lets tests bound how much the reader consumed.
    total_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  std::size_t total() const { return total_; }

 private:
  std::string head_;
  std::size_t sent_ = 0;
  std::size_t total_ = 0;
};

}  // namespace

// Each raw request is read with chunks of 1 byte, 3 bytes and kReadChunk, so line ends, header
// names and the blank line get split at many different places.
TEST(RequestReader, ReadsRawRequestsWhateverTheChunking) {
  struct Case {
    const char* name;
    std::string raw;
    const char* method;
    const char* path;
    const char* query;
    const char* token;
    std::size_t content_length;
    const char* body;
  };
  // Among the expected results: the method is upper-cased, only the path is URL-decoded and the
  // query stays raw, a Content-Length of "+3" limits the body to "abc" though six bytes follow,
  // and a negative length gives 0 and an empty body.
  const Case cases[] = {
      {"lower-case method", "get /index.html HTTP/1.1\r\n\r\n", "GET", "/index.html", "", "", 0, ""},
      {"query kept raw", "GET /api/wifi/salt?identifiant=%C3%89lodie+K HTTP/1.1\r\n\r\n", "GET", "/api/wifi/salt",
       "identifiant=%C3%89lodie+K", "", 0, ""},
      {"path decoded, only first ? splits", "GET /a%20b+c?x=1?y=2 HTTP/1.1\r\n\r\n", "GET", "/a b c", "x=1?y=2", "", 0,
       ""},
      {"no protocol word", "POST /api/wifi/logout\r\n\r\n", "POST", "/api/wifi/logout", "", "", 0, ""},
      {"tabs and extra words", "DELETE\t/x  HTTP/1.1 extra\r\n\r\n", "DELETE", "/x", "", "", 0, ""},
      {"body and bearer", "POST /api/wifi/mutate HTTP/1.1\r\nAuthorization: Bearer  abc \r\nContent-Length: 2\r\n\r\n{}",
       "POST", "/api/wifi/mutate", "", "abc", 2, "{}"},
      {"header names in any case, values trimmed", "POST /p HTTP/1.1\r\n  CONTENT-length :  +3 \r\n\r\nabcdef", "POST", "/p",
       "", "", 3, "abc"},
      {"later bearer overrides", "GET /p HTTP/1.1\r\nauthorization: bearer one\r\nAuthorization: Bearer two\r\n\r\n", "GET",
       "/p", "", "two", 0, ""},
      {"Basic leaves the earlier token", "GET /p HTTP/1.1\r\nAuthorization: Bearer one\r\nAuthorization: Basic eDp5\r\n\r\n",
       "GET", "/p", "", "one", 0, ""},
      {"lines without colon ignored, bare LF accepted", "GET /p HTTP/1.1\nnonsense\nContent-Length: 1\r\n\r\nZ", "GET", "/p", "",
       "", 1, "Z"},
      {"invalid length gives 0", "POST /p HTTP/1.1\r\nContent-Length: -5\r\n\r\nabc", "POST", "/p", "", "", 0, ""},
  };
  for (const auto& c : cases) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, kReadChunk}) {
      ScriptedSource source(c.raw, chunk);
      const auto req = read_request(source);
      ASSERT_TRUE(req.has_value()) << c.name << " chunk " << chunk;
      EXPECT_EQ(req->method, c.method) << c.name;
      EXPECT_EQ(req->path, c.path) << c.name;
      EXPECT_EQ(req->query, c.query) << c.name;
      EXPECT_EQ(req->bearer_token, c.token) << c.name;
      EXPECT_EQ(req->content_length, c.content_length) << c.name;
      EXPECT_EQ(req->body, c.body) << c.name << " chunk " << chunk;
    }
  }
}

TEST(RequestReader, DropsRequestsThatCannotBeRead) {
  // One header line alone is longer than the head bound.
  const std::string long_header = "X-Pad: " + std::string(70000, 'a') + "\r\n";
  struct Case {
    const char* name;
    std::string raw;
    bool fail_at_end;
  };
  // Each case must end with no request: bad request lines, a head cut short by a close or an
  // error, or a head past the bound with or without line ends.
  const Case cases[] = {
      {"empty request line", "\r\n\r\n", false},
      {"method without target", "GET\r\nHost: x\r\n\r\n", false},
      {"blank first line", "   \r\nGET / HTTP/1.1\r\n\r\n", false},
      {"peer closes before the blank line", "GET / HTTP/1.1\r\nHost: x\r\n", false},
      {"read error before the blank line", "GET / HTTP/1.1\r\n", true},
      {"nothing at all", "", false},
      {"head past 65535 bytes", "GET / HTTP/1.1\r\n" + long_header + "\r\n", false},
      {"head past 65535 bytes without any line end", std::string(200000, 'G'), false},
  };
  for (const auto& c : cases) {
    ScriptedSource source(c.raw, kReadChunk, c.fail_at_end);
    EXPECT_FALSE(read_request(source).has_value()) << c.name;
  }
}

// The stream never sends the blank line, so only the head bound ends the read.
TEST(RequestReader, StopsReadingOnceTheHeadPassesItsBound) {
  // A peer streaming an endless head: the reader gives up after one chunk past the bound.
  EndlessSource source("GET / HTTP/1.1\r\nX: ");
  EXPECT_FALSE(read_request(source).has_value());
  // The reader may overshoot the bound by at most one read.
  EXPECT_LE(source.total(), kMaxHeadBytes + kReadChunk);
}

TEST(RequestReader, AcceptsAHeadJustUnderItsBound) {
  // The head is kMaxHeadBytes - 11 bytes: 18 for the request line, 7 for "X-Pad: ", the padding,
  // and 4 for the two final line ends.
  const std::string head = "GET /ok HTTP/1.1\r\nX-Pad: " + std::string(kMaxHeadBytes - 40, 'a') + "\r\n\r\n";
  ASSERT_LE(head.size(), kMaxHeadBytes + 1);
  ScriptedSource source(head, kReadChunk);
  const auto req = read_request(source);
  ASSERT_TRUE(req.has_value());
  EXPECT_EQ(req->path, "/ok");
}

TEST(RequestReader, KeepsAShortBodyAsFarAsItArrived) {
  // Length 10 declared, 4 bytes sent, then the peer half-closes.
  ScriptedSource source("POST /api/wifi/rejoindre HTTP/1.1\r\nContent-Length: 10\r\n\r\nabcd", kReadChunk);
  const auto req = read_request(source);
  ASSERT_TRUE(req.has_value());
  // The declared length is kept as sent even though fewer bytes arrived.
  EXPECT_EQ(req->content_length, 10u);
  EXPECT_EQ(req->body, "abcd");
}

// The declared 9999999 exceeds the body bound, so the length is clipped and flagged as cut.
TEST(RequestReader, ReadsAtMostTheBodyBoundWhateverTheDeclaredLength) {
  const std::string head = "POST /api/wifi/mutate HTTP/1.1\r\nContent-Length: 9999999\r\n\r\n";
  EndlessSource source(head);
  const auto req = read_request(source);
  ASSERT_TRUE(req.has_value());
  EXPECT_EQ(req->content_length, kMaxBodyBytes);
  EXPECT_TRUE(req->content_length_cut);
  EXPECT_EQ(req->body.size(), kMaxBodyBytes);
  // Consumption stops after the clipped body, within one read beyond it.
  EXPECT_LE(source.total(), head.size() + kMaxBodyBytes + kReadChunk);
}

TEST(RequestParsing, UrlDecoding) {
  struct Case {
    const char* raw;
    const char* decoded;
  };
  // Escapes that are incomplete or not hex stay literal: in "%%41" the first % is kept and %41
  // becomes A. A decoded %2B stays "+" and is not turned into a space, and each invalid UTF-8 byte
  // becomes U+FFFD, so %FF%FE gives two and a lone trailing %C3 gives one.
  const Case cases[] = {
      {"/plain", "/plain"},
      {"/a+b", "/a b"},
      {"/%41%62", "/Ab"},
      {"/%c3%a9t%C3%A9", "/été"},
      {"/100%", "/100%"},
      {"/%4", "/%4"},
      {"/%zz", "/%zz"},
      {"/%%41", "/%A"},
      {"/%+1", "/% 1"},
      {"/%2B", "/+"},
      {"/%FF%FE", "/\xEF\xBF\xBD\xEF\xBF\xBD"},  // invalid UTF-8 bytes become U+FFFD
      {"/caf%C3", "/caf\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(url_decode(c.raw), c.decoded) << c.raw;
}

TEST(RequestParsing, ContentLengthRules) {
  struct Case {
    const char* value;
    std::size_t length;
    bool cut;
  };
  // Only plain digits with at most one leading "+" count. Values above 4194304 up to 2^64-1 are
  // clipped to 4194304 with cut set, while a number that overflows 64 bits gives 0 without cut.
  const Case cases[] = {
      {"0", 0, false},
      {"42", 42, false},
      {"+42", 42, false},
      {"0042", 42, false},
      {"", 0, false},
      {"+", 0, false},
      {"-1", 0, false},
      {"1e3", 0, false},
      {"12 ", 0, false},  // (values reach this function trimmed)
      {"++1", 0, false},
      {"4194304", 4194304, false},
      {"4194305", 4194304, true},
      {"9999999", 4194304, true},
      {"18446744073709551615", 4194304, true},
      {"18446744073709551616", 0, false},  // overflow
      {"99999999999999999999999", 0, false},
  };
  for (const auto& c : cases) {
    // cut starts false, so a case expecting false also shows the function did not set it.
    bool cut = false;
    EXPECT_EQ(parse_content_length(c.value, &cut), c.length) << c.value;
    EXPECT_EQ(cut, c.cut) << c.value;
  }
}

TEST(RequestParsing, BearerRules) {
  struct Case {
    const char* value;  // as it reaches the rule: already trimmed
    bool gives_token;
    const char* token;
  };
  // The scheme must be exactly "Bearer" or "bearer" followed by whitespace; the token is what
  // follows after trimming, and may be empty.
  const Case cases[] = {
      {"Bearer  abc", true, "abc"},
      {"bearer xyz", true, "xyz"},
      {"Bearer x", true, "x"},
      {"Bearer \t", true, ""},
      {"BEARER abc", false, ""},
      {"Basic dXNlcjpwdw==", false, ""},
      {"Bearer", false, ""},
      {"Bearerabc", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    const auto token = bearer_from_authorization(c.value);
    EXPECT_EQ(token.has_value(), c.gives_token) << c.value;
    if (token) {
      EXPECT_EQ(*token, c.token) << c.value;
    }
  }
  // Through the whole header line: surrounding spaces are trimmed before the rule applies.
  const auto req = parse_head("GET / HTTP/1.1\r\nAuthorization: Bearer  abc \r\n\r\n");
  ASSERT_TRUE(req.has_value());
  EXPECT_EQ(req->bearer_token, "abc");
}

TEST(RequestParsing, KeepsTheConditionalHeaderTrimmed) {
  // The value keeps its quotes but loses surrounding spaces, and a request without the header
  // gives an empty string.
  EXPECT_EQ(parse_head("GET /api/wifi/snapshot HTTP/1.1\r\nif-none-match:  \"a-b\" \r\n\r\n")->if_none_match, "\"a-b\"");
  EXPECT_EQ(parse_head("GET /api/wifi/snapshot HTTP/1.1\r\n\r\n")->if_none_match, "");
}

TEST(RequestParsing, FindsTheBlankLineAcrossChunkBoundaries) {
  const std::string buffer = "GET / HTTP/1.1\r\nA: b\r\n\r\nBODY";
  const auto expected = buffer.find("BODY");
  // The second argument is where the scan resumes; it is clamped to one byte before BODY. From any
  // such start, the result is the offset of the first body byte.
  for (std::size_t from = 0; from <= buffer.size(); ++from) {
    const auto end = find_head_end(buffer, std::min(from, expected - 1));
    ASSERT_TRUE(end.has_value()) << from;
    EXPECT_EQ(*end, expected) << from;
  }
  // A CRLF followed by a lone CR is not yet a complete blank line.
  EXPECT_FALSE(find_head_end("GET / HTTP/1.1\r\n\r").has_value());
}
