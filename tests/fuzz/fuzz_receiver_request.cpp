// Any bytes sent to the receiver, read as it reads them: Boost.Beast's request
// parser with the receiver's limits on the header and the body, then its
// routes and, for a post on the registration path, its checks. Nothing may
// crash, a body past the cap never gets through whole, and every answer's
// first line begins with its status.
#include <boost/beast/core/error.hpp>
#include <boost/beast/http.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/registration_post.h"
#include "server/request_route.h"

namespace http = boost::beast::http;

namespace {

// Feeds the bytes to the parser in pieces of `piece` bytes, as reads would.
void Parse(std::string_view bytes, std::size_t piece) {
  http::request_parser<http::string_body> parser;
  parser.header_limit(receiver::kMaxHeaderBytes);
  parser.body_limit(receiver::kMaxBodyBytes);
  parser.eager(true);
  std::string pending;
  boost::beast::error_code error;
  while (!parser.is_done() && !error) {
    if (bytes.empty()) {
      parser.put_eof(error);
      break;
    }
    const std::size_t take = std::min(piece, bytes.size());
    pending.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    const std::size_t used = parser.put(boost::asio::buffer(pending), error);
    if (error == http::error::need_more) error = {};
    pending.erase(0, used);
  }
  if (!parser.is_done() || error) return;
  const auto& request = parser.get();
  if (request.body().size() > receiver::kMaxBodyBytes) std::abort();
  const receiver::Route route =
      receiver::RouteOf(std::string_view(request.method_string().data(), request.method_string().size()),
                        std::string_view(request.target().data(), request.target().size()));
  if (route != receiver::Route::kRegistration) return;
  const auto content_type = request[http::field::content_type];
  const receiver::CheckResult result = receiver::CheckRegistrationPost(
      std::string_view(content_type.data(), content_type.size()), request.body());
  if (result.reply.rfind(std::to_string(result.accepted() ? 0 : result.http_status) + " ", 0) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Parse(bytes, bytes.size() + 1);  // at once
  Parse(bytes, 1 + (size > 0 ? data[0] % 61 : 0));  // in pieces
  return 0;
}
