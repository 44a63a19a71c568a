#include "transmit/posting_call.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "platform/dialog/dialog.h"
#include "platform/process/helper_process.h"
#include "transmit/transmission_libraries.h"

namespace transmit {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kLibraryTimeout{65};
constexpr std::chrono::seconds kMargin{5};
// How often the windows get their events while the helper is quiet.
constexpr std::chrono::milliseconds kPumpInterval{50};

constexpr char kNotStarted[] = "-1 The Internet transmission helper could not be started.";
constexpr char kFailed[] = "-1 The Internet transmission library failed.";
constexpr char kTimedOut[] = "-1 The Internet transmission library did not finish in time.";

void CopyText(std::string_view text, char* buffer) {
  const std::size_t length = std::min<std::size_t>(text.size(), kWirexTextCapacity - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

std::int32_t Failure(const char* text, WirexStatusCallback status_callback, char* status_text,
                     char* reply_text) {
  CopyText(text, status_text);
  reply_text[0] = '\0';
  if (status_callback != nullptr) status_callback(text);
  return kWirexCallFailed;
}

}  // namespace

std::chrono::milliseconds PostingDeadline() { return kLibraryTimeout + kMargin; }

std::int32_t CallWirexInHelper(const PostingRequest& request, WirexStatusCallback status_callback,
                               char* status_text, char* reply_text, std::chrono::milliseconds deadline) {
  status_text[0] = '\0';
  reply_text[0] = '\0';
  const std::string program = platform::HelperProgramPath(kPostingHelperName);
  std::unique_ptr<platform::HelperProcess> helper =
      program.empty() ? nullptr : platform::HelperProcess::Start(program, {});
  if (helper == nullptr) return Failure(kNotStarted, status_callback, status_text, reply_text);
  // A helper that is gone before it took the request shows as its exit below.
  (void)helper->Send(EncodePostingRequest(request));
  helper->EndSending();

  const Clock::time_point give_up = Clock::now() + deadline;
  const auto on_status = [&](const char* text) {
    if (status_callback != nullptr) status_callback(text);
  };
  PostingReportReader reader;
  std::string bytes;
  bool closed = false;
  bool timed_out = false;
  while (!reader.Malformed()) {
    platform::PumpEvents();
    const Clock::time_point now = Clock::now();
    if (now >= give_up) {
      timed_out = true;
      break;
    }
    const auto wait = std::min<Clock::duration>(kPumpInterval, give_up - now);
    if (closed) {
      // Its end is closed but it has not ended yet: nothing to read, only wait.
      std::this_thread::sleep_for(std::min<Clock::duration>(wait, std::chrono::milliseconds(10)));
    } else {
      const platform::ReceiveResult received = helper->Receive(
          bytes, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
      if (received == platform::ReceiveResult::Data) {
        reader.Feed(bytes, on_status);
        bytes.clear();
        continue;
      }
      if (received == platform::ReceiveResult::Closed || received == platform::ReceiveResult::Failed) {
        closed = true;
      }
    }
    if (helper->Ended()) {
      // What it sent just before it ended.
      while (!closed && helper->Receive(bytes, 0) == platform::ReceiveResult::Data) {
        reader.Feed(bytes, on_status);
        bytes.clear();
      }
      break;
    }
  }

  const std::optional<platform::HelperExit> ended = helper->Ended();
  helper->Kill();
  if (timed_out) return Failure(kTimedOut, status_callback, status_text, reply_text);
  if (!reader.Complete() || !ended || !ended->exited || ended->code != 0) {
    return Failure(kFailed, status_callback, status_text, reply_text);
  }
  CopyText(reader.status_text(), status_text);
  CopyText(reader.reply_text(), reply_text);
  return reader.result();
}

}  // namespace transmit
