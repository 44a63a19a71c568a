// Where a request to the receiver goes, by its method and target alone: the
// registration path takes posts and the probe; anything else is refused.
// Pure functions; no I/O.
#pragma once

#include <cstddef>
#include <string_view>

namespace receiver {

inline constexpr char kRegistrationPath[] = "/cgi-bin/ipreg.exe";
// "GET /cgi-bin/ipreg.exe?probe" asks whether a receiver answers here; it
// stores nothing.
inline constexpr char kProbeQuery[] = "probe";
inline constexpr char kProbeReply[] = "0 receiver ready";
// A request's line and headers together, at most (more: 431).
inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;

enum class Route {
  kRegistration,      // POST on the registration path: checked and stored
  kProbe,             // GET (or HEAD) on the registration path with the query "probe"
  kNotFound,          // another path, or another GET of the registration path (404)
  kMethodNotAllowed,  // another method on the registration path (405)
};

[[nodiscard]] Route RouteOf(std::string_view method, std::string_view target);

}  // namespace receiver
