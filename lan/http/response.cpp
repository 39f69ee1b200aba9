/*
 * Builds the LAN server's responses and the bytes of their heads. Body collects non-empty shared
 * string pieces and keeps their byte total. response_head reads that total for Content-Length, so
 * the head always matches the pieces. text_response and json_response wrap a status and content in
 * a Response without an ETag.
 */
#include "http/response.hpp"

#include <boost/json/serialize.hpp>

namespace quorix::lan::http {

void Body::append(std::string text) {
  // Empty text is dropped here and in append_shared, so a Body made from "" has zero pieces and
  // size 0.
  if (text.empty()) return;
  append_shared(std::make_shared<const std::string>(std::move(text)));
}

void Body::append_shared(std::shared_ptr<const std::string> text) {
  if (!text || text->empty()) return;
  // The running total makes size() constant-time, and Content-Length never walks the pieces.
  size_ += text->size();
  pieces_.push_back(std::move(text));
}

std::vector<std::string_view> Body::pieces() const {
  std::vector<std::string_view> out;
  out.reserve(pieces_.size());
  // The views point into the shared strings, so they stay valid only while this Body or another
  // owner holds those strings.
  for (const auto& p : pieces_) out.emplace_back(*p);
  return out;
}

std::string Body::to_string() const {
  std::string out;
  // Reserving the summed size lets the concatenation allocate once.
  out.reserve(size_);
  for (const auto& p : pieces_) out += *p;
  return out;
}

std::string_view reason_phrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 503: return "Service Unavailable";
    // The numeric status is still sent as given, so 418 goes out as "418 Internal Server Error".
    default: return "Internal Server Error";
  }
}

std::string response_head(const Response& response) {
  std::string head;
  head.reserve(128 + response.content_type.size());
  head += "HTTP/1.1 ";
  head += std::to_string(response.status);
  head += ' ';
  head += reason_phrase(response.status);
  head += "\r\nContent-Type: ";
  head += response.content_type;
  head += "\r\nContent-Length: ";
  head += std::to_string(response.body.size());
  if (!response.etag.empty()) {
    head += "\r\nETag: ";
    head += response.etag;
  }
  // Every response forbids caching and closes the connection.
  head += "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  return head;
}

Response text_response(int status, std::string body) {
  // The empty fourth member means no ETag header is written.
  return Response{status, std::string(kPlainType), Body(std::move(body)), {}};
}

Response json_response(int status, const boost::json::value& value) {
  return Response{status, std::string(kJsonType), Body(boost::json::serialize(value)), {}};
}

}  // namespace quorix::lan::http
