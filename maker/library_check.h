// Loading a library the product names, in a helper process of the program's
// own (vexa_library_check, installed beside it), so that a library that
// crashes or hangs while it loads ends only the helper. The helper looks up
// the exports the program calls and, when asked, has a posting library probe
// its server. Nothing is registered and nothing is written.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace maker {

inline constexpr char kLibraryCheckHelperName[] = "vexa_library_check";
inline constexpr char kProbeExport[] = "WirexProbe";

struct LibraryCheckRequest {
  std::string library;               // as the program names it: a full path, or a .dll name
  std::vector<std::string> exports;  // looked up in order
  std::string probe_url;             // not empty: WirexProbe of the library is called with it
};

struct ProbeOutcome {
  int result = 0;  // the library's result: 0 when the exchange took place
  std::string status_text, reply_text;
};

struct LibraryCheckResult {
  enum class Outcome {
    Loaded,
    NotLoaded,      // the loader refused it; `reason` says why
    Crashed,        // the helper ended by a signal while loading or probing; `reason` names it
    TimedOut,       // still loading or probing at the deadline
    NoHelper,       // the helper program cannot be started
  };
  Outcome outcome = Outcome::NoHelper;
  std::string reason;
  std::vector<std::pair<std::string, bool>> exports;  // each export asked for: found or not
  bool probe_export_missing = false;
  std::optional<ProbeOutcome> probe;
  bool crashed_while_probing = false;
  bool probe_timed_out = false;
};

[[nodiscard]] LibraryCheckResult CheckLibraryInHelper(const LibraryCheckRequest& request,
                                                      std::chrono::milliseconds deadline);

// The records the two sides exchange: a tag, a blank, the value's length in
// decimal, a blank, the value's bytes and a line end, repeated.
[[nodiscard]] std::string EncodeFields(const std::vector<std::pair<std::string, std::string>>& fields);
// The fields of complete records; nullopt when the bytes are not such records.
[[nodiscard]] std::optional<std::vector<std::pair<std::string, std::string>>> DecodeFields(std::string_view bytes);

}  // namespace maker
