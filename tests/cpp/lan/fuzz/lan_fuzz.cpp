// libFuzzer target: raw bytes through the request reader, the router, the refusals made from the
// head alone and the API handlers (bodies parsed within their route's memory budget), with the
// mutation handler always reached through a valid session; every answer through the
// response writer into a sink that takes chunks of sizes read from the input; and the input as
// a host bridge call.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "api/admission.hpp"
#include "api/handlers.hpp"
#include "core/bridge_call.hpp"
#include "http/reader.hpp"
#include "http/request.hpp"
#include "http/routes.hpp"
#include "http/writer.hpp"
#include "state/collab_state.hpp"

namespace {

using namespace quorix::lan;

constexpr std::int64_t kNow = 1800000000000;
constexpr const char* kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

/// Serves the input in chunks whose size comes from the input's first byte.
class FuzzSource final : public http::ByteSource {
 public:
  FuzzSource(const std::uint8_t* data, std::size_t size, std::size_t chunk) : data_(data), size_(size), chunk_(chunk) {}
  std::ptrdiff_t read(char* buffer, std::size_t want) override {
    const auto n = std::min({want, chunk_, size_ - pos_});
    if (n == 0) return 0;
    std::copy_n(data_ + pos_, n, buffer);
    pos_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
};

/// Takes 1 to 256 bytes per call (sizes cycled from the input), failing now and then.
class FuzzSink final : public http::ByteSink {
 public:
  FuzzSink(const std::uint8_t* sizes, std::size_t count) : sizes_(sizes), count_(count) {}
  std::ptrdiff_t write_some(std::span<const std::string_view> pieces) override {
    const std::size_t want = count_ == 0 ? 4096 : std::size_t{1} + sizes_[call_++ % count_];
    if (count_ != 0 && call_ > 4 * count_ && sizes_[call_ % count_] == 0) return -1;  // the peer goes
    std::size_t taken = 0;
    for (const auto piece : pieces) {
      const auto n = std::min(piece.size(), want - taken);
      written_.append(piece.substr(0, n));
      taken += n;
      if (taken == want) break;
    }
    return static_cast<std::ptrdiff_t>(taken);
  }
  const std::string& written() const { return written_; }

 private:
  const std::uint8_t* sizes_;
  std::size_t count_;
  std::size_t call_ = 0;
  std::string written_;
};

void write_checked(const http::Response& response, const std::uint8_t* data, std::size_t size) {
  FuzzSink sink(data, std::min<std::size_t>(size, 16));
  const bool whole = http::write_response(sink, response);
  const auto expected = http::response_head(response) + response.body.to_string();
  // Whatever the chunking, what went out is a prefix of the answer, and all of it when whole.
  if (expected.compare(0, sink.written().size(), sink.written()) != 0) __builtin_trap();
  if (whole && sink.written().size() != expected.size()) __builtin_trap();
}

const CollabState& published_state() {
  static const CollabState state = [] {
    CollabState s;
    apply_snapshot(s, json::parse(R"({
      "comptes":[{"id":"c1","identifiant":"awa","role":"gestionnaire","actif":true,"pin_hash_hex":"aa",
                  "mot_de_passe_hash_hex":"","premier_acces":false,"sel_hex":"00"},
                 {"id":"c2","identifiant":"nouveau","role":"operateur","actif":true,"pin_hash_hex":"aa",
                  "premier_acces":true}],
      "invitations":[{"code":"111111","statut":"active","expire_le_ms":1800000600000,"collaborateur_id":"c2"}],
      "tables":{"module1":[{"id":"r1","version_enregistrement":5,"cree_le":"2026-01-01T00:00:00.000Z"}],
                "module2":{"pas":"un tableau"}},
      "tombstones":[{"table":"module1","id":"r0"}]})"));
    s.sessions.push_back(json::object{{"token", kToken},          {"compte_id", "c1"},
                                      {"identifiant", "awa"},     {"nom_complet", "Awa"},
                                      {"role", "gestionnaire"},   {"device_label", "x"},
                                      {"cree_le_ms", kNow},       {"derniere_activite_ms", kNow},
                                      {"expire_le_ms", kNow + kSessionLifetimeMs}, {"revoquee", false}});
    s.applied_op_uuids.emplace_back("deja");
    return s;
  }();
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  (void)quorix::host::decode_bridge_call(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::size_t chunk = 1 + data[0] % 64;
  FuzzSource source(data + 1, size - 1, chunk);
  const auto request = http::read_request(source);
  if (!request) return 0;

  CollabState state = published_state();
  const auto decision = http::decide_route(request->method, request->path);
  if (decision.kind == http::RouteKind::Api) {
    auto authorised = *request;
    if (authorised.bearer_token == "t") authorised.bearer_token = kToken;
    authorised.peer = "10.0.0." + std::to_string(data[0] % 4);  // a few peers, so pauses come into play
    if (auto refused = api::refuse_oversized(decision.api, authorised)) {
      write_checked(refused->response, data, size);
    } else if (auto early = api::refuse_before_body(decision.api, authorised, state, kNow)) {
      write_checked(early->response, data, size);
    } else {
      write_checked(api::handle(decision.api, api::ApiInput::for_route(decision.api, authorised), state, kNow).response,
                    data, size);
    }
  }
  // The mutation handler sees every body with a valid session.
  auto change = *request;
  change.bearer_token = kToken;
  const auto outcome = api::mutate(api::ApiInput::for_route(http::ApiRoute::Mutate, change), state, kNow);
  write_checked(outcome.response, data, size);
  write_checked(api::snapshot(change, state, kNow).response, data, size);
  (void)http::url_decode(request->query);
  return 0;
}
