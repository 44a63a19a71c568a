// Checks one posted registration: the body form of the posting library, then the
// stamp inside it (an INI text with the single section "STAMP" and the keys a
// registration must carry). Pure functions over bytes; no I/O.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace receiver {

inline constexpr std::size_t kMaxStampBytes = 64 * 1024;
// Percent-encoding at most triples the stamp.
inline constexpr std::size_t kMaxBodyBytes = 3 * kMaxStampBytes + 1024;
inline constexpr std::size_t kMaxVersionBytes = 15;
// Limits a real stamp never reaches. The program writes 39 fixed keys and the
// questionnaire's, whose names it reads from a list of 512 characters (at
// most 255 names of at most 510 bytes); no value it writes passes 255 bytes.
inline constexpr std::size_t kMaxStampKeys = 512;
inline constexpr std::size_t kMaxKeyBytes = 1024;
inline constexpr std::size_t kMaxValueBytes = 1024;

struct StampEntry {
  std::string key;
  std::string value;
};

struct Registration {
  std::string version;
  std::string stamp;  // the file's bytes exactly as posted
  std::vector<StampEntry> entries;
};

struct CheckResult {
  int http_status = 400;  // 200 when accepted
  std::string reply;      // the reply's first line, e.g. "0 registration received"
  Registration registration;
  [[nodiscard]] bool accepted() const { return http_status == 200; }
};

// Keys every accepted stamp carries with a non-empty value.
inline constexpr std::string_view kRequiredKeys[] = {"User Identification", "Serial Number",
                                                     "ProductVersion"};

// The stamp's entries in file order, or an empty result and the reason. A
// stamp is UTF-8 text without control bytes other than tabs, within the
// limits above.
struct StampParse {
  bool ok = false;
  std::string error;
  std::vector<StampEntry> entries;
};
[[nodiscard]] StampParse ParseStamp(std::string_view stamp);

// Gathers a posted body piece by piece up to the cap. Once a piece would pass
// it the body is over-long for good: later pieces, however small, are not
// kept, so what is checked is never a splice of the bytes sent.
class CappedBody {
 public:
  // False once the body is over the cap; the caller stops reading.
  bool Add(const char* data, std::size_t length);
  [[nodiscard]] bool over_cap() const { return over_cap_; }
  [[nodiscard]] const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  bool over_cap_ = false;
};

[[nodiscard]] CheckResult CheckRegistrationPost(std::string_view content_type,
                                                std::string_view body);

}  // namespace receiver
