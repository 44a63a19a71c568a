/*
 * Runs the library check in a separate helper process and turns its answer into a
 * LibraryCheckResult. CheckLibraryInHelper sends the request as length-prefixed records built by
 * EncodeFields and closes its side. It then collects output until the helper closes, ends or the
 * deadline passes, kills the helper and reads the records back with DecodeFields. The order of
 * tags carries meaning: a "result" counts only after "probing", and "status" and "reply" must
 * follow it directly.
 */
#include "maker/library_check.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/process/helper_process.h"

namespace maker {
namespace {

using Clock = std::chrono::steady_clock;
// Caps a record's declared length at 1 MiB. The cap is checked after each digit, so the length
// cannot overflow however many digits arrive.
constexpr std::size_t kLargestValue = 1 << 20;

// For signal 11 this reads like "signal 11, SIGSEGV, Segmentation fault". Either name is left out
// when its lookup returns null.
std::string SignalName(int signal) {
  const char* name = sigabbrev_np(signal);
  const char* description = strsignal(signal);
  std::string text = "signal " + std::to_string(signal);
  if (name != nullptr) text += ", SIG" + std::string(name);
  if (description != nullptr) text += ", " + std::string(description);
  return text;
}

}  // namespace

std::string EncodeFields(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string bytes;
  for (const auto& [tag, value] : fields) {
    // {"library", "a.so"} becomes "library 4 a.so\n"; the length lets a value contain blanks and
    // line ends.
    bytes += tag + " " + std::to_string(value.size()) + " " + value + "\n";
  }
  return bytes;
}

std::optional<std::vector<std::pair<std::string, std::string>>> DecodeFields(std::string_view bytes) {
  std::vector<std::pair<std::string, std::string>> fields;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t blank = bytes.find(' ', at);
    // A tag must be at least one lower-case letter, and any other byte before the blank fails the
    // whole decode.
    if (blank == std::string_view::npos || blank == at) return std::nullopt;
    const std::string_view tag = bytes.substr(at, blank - at);
    for (const char c : tag) {
      if (!(c >= 'a' && c <= 'z')) return std::nullopt;
    }
    std::size_t length = 0;
    std::size_t digit = blank + 1;
    for (; digit < bytes.size() && bytes[digit] >= '0' && bytes[digit] <= '9'; ++digit) {
      length = length * 10 + static_cast<std::size_t>(bytes[digit] - '0');
      if (length > kLargestValue) return std::nullopt;
    }
    if (digit == blank + 1 || digit >= bytes.size() || bytes[digit] != ' ') return std::nullopt;
    const std::size_t value = digit + 1;
    // Here value is at most bytes.size(), so the subtraction cannot wrap. The value's bytes and
    // its closing line end must all be present.
    if (bytes.size() - value < length + 1 || bytes[value + length] != '\n') return std::nullopt;
    fields.emplace_back(std::string(tag), std::string(bytes.substr(value, length)));
    at = value + length + 1;
  }
  return fields;
}

LibraryCheckResult CheckLibraryInHelper(const LibraryCheckRequest& request, std::chrono::milliseconds deadline) {
  LibraryCheckResult result;
  const std::string program = platform::HelperProgramPath(kLibraryCheckHelperName);
  std::unique_ptr<platform::HelperProcess> helper =
      program.empty() ? nullptr : platform::HelperProcess::Start(program, {});
  // The outcome stays NoHelper, its default, when the path is empty or the start fails.
  if (helper == nullptr) {
    result.reason = "the helper " + std::string(kLibraryCheckHelperName) + " cannot be started";
    return result;
  }
  // The library comes first, then each export in the request's order, then the probe URL only when
  // one is given.
  std::vector<std::pair<std::string, std::string>> fields{{"library", request.library}};
  for (const std::string& name : request.exports) fields.emplace_back("export", name);
  if (!request.probe_url.empty()) fields.emplace_back("probe", request.probe_url);
  (void)helper->Send(EncodeFields(fields));
  helper->EndSending();

  std::string bytes;
  const Clock::time_point give_up = Clock::now() + deadline;
  bool timed_out = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    const platform::ReceiveResult received =
        helper->Receive(bytes, static_cast<int>(std::min<long long>(left.count(), 100)));
    if (received == platform::ReceiveResult::Closed || received == platform::ReceiveResult::Failed) break;
    if (received == platform::ReceiveResult::Quiet && helper->Ended()) break;
  }
  // Its end closed: wait a little for it to end, so that a crash shows as one.
  while (!timed_out && !helper->Ended() && Clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::optional<platform::HelperExit> ended = helper->Ended();
  helper->Kill();

  // What arrived, up to the last complete record.
  std::vector<std::pair<std::string, std::string>> answer;
  // Tries ever shorter prefixes that end in a line end until one decodes. A record cut off by a
  // crash or the deadline is dropped, and a line end inside a value just fails to decode and moves
  // the search back.
  for (std::size_t end = bytes.size(); end > 0; --end) {
    if (bytes[end - 1] != '\n') continue;
    if (auto decoded = DecodeFields(std::string_view(bytes).substr(0, end))) {
      answer = std::move(*decoded);
      break;
    }
  }
  bool loaded = false;
  bool probing = false;
  for (std::size_t i = 0; i < answer.size(); ++i) {
    const auto& [tag, value] = answer[i];
    if (tag == "loaded") {
      loaded = true;
    } else if (tag == "refused") {
      // A refusal takes precedence over any later tag and over the time-out and crash checks
      // below.
      result.outcome = LibraryCheckResult::Outcome::NotLoaded;
      result.reason = value;
      return result;
    } else if (tag == "found" || tag == "missing") {
      result.exports.emplace_back(value, tag == "found");
    } else if (tag == "probing") {
      probing = true;
    } else if (tag == "noprobe") {
      result.probe_export_missing = true;
    } else if (tag == "result" && probing) {
      ProbeOutcome probe;
      probe.result = std::atoi(value.c_str());
      if (i + 2 < answer.size() && answer[i + 1].first == "status" && answer[i + 2].first == "reply") {
        probe.status_text = answer[i + 1].second;
        probe.reply_text = answer[i + 2].second;
      }
      result.probe = probe;
      probing = false;
    }
  }
  if (timed_out) {
    // Once the helper has reported "loaded", a time-out is put down to the probe rather than to
    // the load.
    result.outcome = loaded ? LibraryCheckResult::Outcome::Loaded : LibraryCheckResult::Outcome::TimedOut;
    result.probe_timed_out = loaded;
    return result;
  }
  if (ended && !ended->exited) {
    // Here exited is false, so a signal ended the helper; whether "loaded" arrived decides between
    // a crash while probing and one while loading.
    result.reason = SignalName(ended->signal);
    if (loaded) {
      result.outcome = LibraryCheckResult::Outcome::Loaded;
      result.crashed_while_probing = true;
    } else {
      result.outcome = LibraryCheckResult::Outcome::Crashed;
    }
    return result;
  }
  // A normal exit without "loaded" is also reported as Crashed, with its exit status when known.
  if (!loaded) {
    result.outcome = LibraryCheckResult::Outcome::Crashed;
    result.reason = ended ? "the helper ended with status " + std::to_string(ended->code) + " before loading it"
                          : "the helper ended before loading it";
    return result;
  }
  result.outcome = LibraryCheckResult::Outcome::Loaded;
  return result;
}

}  // namespace maker
