/*
 * Splits the target at the first '?' and routes by exact path, then method, then exact query. For
 * example, "GET /cgi-bin/ipreg.exe?probe=1" is kNotFound, while a POST ignores any query.
 */
#include "server/request_route.h"

namespace receiver {

Route RouteOf(std::string_view method, std::string_view target) {
  const std::size_t question = target.find('?');
  const std::string_view path = target.substr(0, question);
  const std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
  if (path != kRegistrationPath) return Route::kNotFound;
  if (method == "POST") return Route::kRegistration;
  if (method == "GET" || method == "HEAD") return query == kProbeQuery ? Route::kProbe : Route::kNotFound;
  return Route::kMethodNotAllowed;
}

}  // namespace receiver
