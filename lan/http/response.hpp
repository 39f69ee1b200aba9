// A response of the LAN server and its exact bytes on the wire: status line, four headers, body.
#pragma once

#include <boost/json/value.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::lan::http {

/// A body made of shared pieces, so a cached page or snapshot is written without being copied.
class Body {
 public:
  Body() = default;
  explicit Body(std::string text) { append(std::move(text)); }

  void append(std::string text);
  void append_shared(std::shared_ptr<const std::string> text);
  std::size_t size() const { return size_; }
  std::size_t piece_count() const { return pieces_.size(); }
  std::vector<std::string_view> pieces() const;
  std::string to_string() const;

 private:
  std::vector<std::shared_ptr<const std::string>> pieces_;
  std::size_t size_ = 0;
};

struct Response {
  int status = 200;
  std::string content_type;
  Body body;
  std::string etag;  // sent as `ETag` when not empty
};

inline constexpr std::string_view kJsonType = "application/json; charset=utf-8";
inline constexpr std::string_view kPlainType = "text/plain";

/// "OK", "No Content", … and "Internal Server Error" for every status outside the table.
std::string_view reason_phrase(int status);

/// Status line and the four headers (five with an ETag), ending with the blank line.
std::string response_head(const Response& response);

Response text_response(int status, std::string body);
/// The value serialised compactly as UTF-8.
Response json_response(int status, const boost::json::value& value);

}  // namespace quorix::lan::http
