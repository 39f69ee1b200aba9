// Lenient reads of JSON fields: a missing key or another type reads as the empty text, false or
// "no number", as every LAN document expects.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorix::lan {

namespace json = boost::json;

inline std::string_view text_value(const json::value* v) {
  if (v == nullptr || !v->is_string()) return {};
  const auto& s = v->get_string();
  return {s.data(), s.size()};
}

inline std::string_view text_field(const json::object& o, std::string_view key) { return text_value(o.if_contains(key)); }

/// True only for the JSON value true.
inline bool true_field(const json::object& o, std::string_view key) {
  const auto* v = o.if_contains(key);
  return v != nullptr && v->is_bool() && v->get_bool();
}

/// A non-negative JSON integer.
inline std::optional<std::uint64_t> unsigned_value(const json::value* v) {
  if (v == nullptr) return std::nullopt;
  if (v->is_uint64()) return v->get_uint64();
  if (v->is_int64() && v->get_int64() >= 0) return static_cast<std::uint64_t>(v->get_int64());
  return std::nullopt;
}

inline std::optional<std::uint64_t> unsigned_field(const json::object& o, std::string_view key) {
  return unsigned_value(o.if_contains(key));
}

/// The `id` of an array element, empty when the element is no object or has no text id.
inline std::string_view element_id(const json::value& element) {
  return element.is_object() ? text_field(element.get_object(), "id") : std::string_view{};
}

}  // namespace quorix::lan
