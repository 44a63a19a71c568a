#include "transmit/internet_channel.h"

#include <string>

#include "platform/files/paths.h"
#include "platform/library/library.h"
#include "resources/control_ids.h"
#include "transmit/posting_call.h"
#include "transmit/result_texts.h"
#include "transmit/stamp_file.h"
#include "transmit/transmission_windows.h"

namespace transmit {
namespace {

using pages::PageResult;

InternetChannelState& State() { return CurrentTransmissionState().internet; }

// Called as the posting library reports its progress.
void ShowInternetStatus(const char* text) {
  auto& status = State().status;
  if (text != nullptr) {
    status.current_text = text;
    if (status.window != nullptr) status.window->SetText(resources::kStatusText, status.current_text);
    if (!status.current_text.empty()) status.last_text = status.current_text;
  }
  status.stop = false;
}

// The library handle held from an earlier attempt, or the library loaded now
// with its WirexTransmit found (an entry found before is kept).
bool LoadPostingLibrary(InternetChannelState& state) {
  TransmissionSettings& settings = state.settings;
  if (settings.internet_library != nullptr) return true;
  if (settings.internet_library_file.empty()) return false;
  settings.internet_library = platform::LoadLibraryA(settings.internet_library_file.c_str());
  if (settings.internet_library == nullptr) return false;
  if (state.entry == nullptr) state.entry = FindWirexTransmit(settings.internet_library);
  if (state.entry == nullptr) {
    platform::FreeLibrary(settings.internet_library);
    settings.internet_library = nullptr;
    return false;
  }
  return true;
}

void UnloadPostingLibrary(InternetChannelState& state) {
  platform::FreeLibrary(state.settings.internet_library);
  state.settings.internet_library = nullptr;
  state.entry = nullptr;
}

// The file the loaded library came from, so that the helper loads that very file.
std::string LoadedLibraryFile(const InternetChannelState& state) {
  char path[4096];
  const platform::DWORD length =
      platform::GetModuleFileNameA(state.settings.internet_library, path, sizeof path);
  if (length > 0 && length < sizeof path) return path;
  return platform::FullPath(state.settings.internet_library_file.view());
}

}  // namespace

PageResult TransmitByInternet(platform::Dialog* parent, settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  InternetChannelState& state = State();
  context->client_program_info.transmit_type = settings::kTransmitTypeInternet;

  // Deleted on every way out: nothing of the customer's stays in the temporary directory.
  char stamp_path[kStampPathCapacity] = {};
  const StampFileCleanup cleanup(stamp_path);
  WriteStampFile(*context, stamp_path, sizeof stamp_path);
  if (VerifyStampFile(parent, stamp_path, context->product_info.sku.c_str()) != 1) {
    return PageResult::RegisterLater;
  }
  ReadTransmissionSettings(context->settings_path.c_str(), state.settings);

  WaitCursor wait_cursor;
  if (state.settings.override_wininet_detect != 0 || !platform::InternetClientPresent()) {
    wait_cursor.End();
    platform::DialogBoxParam(parent, resources::kDialogWininetRequired, platform::SimpleMessageDialogProc,
                             nullptr);
    return PageResult::Back;
  }
  if (!LoadPostingLibrary(state)) {
    wait_cursor.End();
    platform::DialogBoxParam(parent, resources::kDialogLoadError, platform::SimpleMessageDialogProc, nullptr);
    return PageResult::RegisterLater;
  }

  state.status.window =
      OpenStatusWindow(parent, resources::kDialogInternetStatus, *context, state.status.stop);
  state.status.stop = false;
  const PostingRequest request{LoadedLibraryFile(state), state.settings.cgi_protocol_version.str(),
                               stamp_path, state.settings.server_url.str()};
  char status_text[kWirexTextCapacity];
  char reply_text[kWirexTextCapacity];
  const std::int32_t library_result =
      CallWirexInHelper(request, ShowInternetStatus, status_text, reply_text, PostingDeadline());
  CloseStatusWindow(state.status.window);
  wait_cursor.End();

  ResultText text;
  const int outcome = InternetResultText(library_result, status_text, reply_text, text);
  context->client_program_info.tcpip_trans_result = text.view();
  DeleteStampFile(stamp_path);
  stamp_path[0] = '\0';
  if (outcome == kInternetSuccess) {
    UnloadPostingLibrary(state);
    return PageResult::Next;
  }

  const PageResult page =
      RunProblemPage(parent, resources::kDialogInternetProblem, context, state.status.last_text.view());
  // The library stays loaded, and its entry found, for the next attempt.
  const platform::HMODULE kept = state.settings.internet_library;
  state.settings = TransmissionSettings{};
  state.settings.internet_library = kept;
  return page;
}

}  // namespace transmit
