#include "transmit/modem_channel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "libs/vexalb32/vexalb32.h"
#include "platform/files/paths.h"
#include "platform/strings/load_string.h"
#include "resources/control_ids.h"
#include "resources/string_ids.h"
#include "transmit/result_texts.h"
#include "transmit/stamp_file.h"
#include "transmit/transmission_settings.h"
#include "transmit/transmission_windows.h"

namespace transmit {
namespace {

using pages::PageResult;

ModemChannelState& State() { return CurrentTransmissionState().modem; }

// Called by the library at each stage and about ten times a second while it
// waits: the window gets its events, and a stop pressed there reaches the library.
void ShowModemStatus(std::int32_t code) {
  platform::PumpEvents();
  ModemChannelState& modem = State();
  auto& status = modem.status;
  if (code != VEXALB_STATUS_WORKING) {
    char text[kModemStatusTextCapacity] = {};
    VexalbStatusText(code, text);
    text[kModemStatusTextCapacity - 1] = '\0';
    status.current_text = text;
    if (status.window != nullptr) {
      status.window->SetText(resources::kStatusText, code == VEXALB_STATUS_DIALING
                                                         ? modem.dialing_text.view()
                                                         : status.current_text.view());
    }
    if (!status.current_text.empty()) status.last_text = status.current_text;
  }
  if (status.stop) {
    VexalbStopTransfer();
    status.stop = false;
  }
}

}  // namespace

platform::FixedText<64> DialString(const settings::UserInfo& user, std::string_view phone_number) {
  std::string dial;
  if (user.use_dialout_prefix == "1") dial = user.dialout_prefix.str();
  dial += phone_number;
  return platform::FixedText<64>(dial);
}

std::int32_t BlockSizeFor(long long stamp_size, std::int32_t configured) {
  constexpr long long kHeadroom = 201;
  if (stamp_size <= static_cast<long long>(configured) - kHeadroom) return configured;
  return static_cast<std::int32_t>(
      std::min<long long>(stamp_size + kHeadroom, std::numeric_limits<std::int32_t>::max()));
}

PageResult ReactToModemResult(platform::Dialog* parent, std::int32_t code,
                              settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  const std::string_view last = State().status.last_text.view();
  switch (code) {
    case VEXALB_SUCCESS:
      return PageResult::Next;
    case VEXALB_EACCESS:
      ShowRegistrationMessage(parent, resources::kIdsReadStampFileError, *context);
      return PageResult::RegisterLater;
    case VEXALB_ENOPORTS:
    case VEXALB_ENOMODEM:
    case VEXALB_ECONNECT:
    case VEXALB_ENODIALTONE:
      return RunProblemPage(parent, resources::kDialogModemNotReady, context, last);
    case VEXALB_EMEMORY:
      ShowOutOfMemoryMessage(parent);
      return PageResult::RegisterLater;
    case VEXALB_ELOGON:
    case VEXALB_ETRANSMIT:
    case VEXALB_EBUSY:
    case VEXALB_ENOANSWER:
      return RunProblemPage(parent, resources::kDialogModemBusy, context, last);
    case VEXALB_EHANGUP:
      ShowRegistrationMessage(parent, resources::kIdsHangUpError, *context);
      return PageResult::RegisterLater;
    case VEXALB_EABORT:
      return RunProblemPage(parent, resources::kDialogModemAborted, context, last);
    default:
      return PageResult::RegisterLater;
  }
}

PageResult TransmitByModem(platform::Dialog* parent, settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  ModemChannelState& modem = State();
  context->client_program_info.transmit_type = settings::kTransmitTypeModem;

  char stamp_path[kStampPathCapacity] = {};
  const StampFileCleanup cleanup(stamp_path);
  WriteStampFile(*context, stamp_path, sizeof stamp_path);
  if (VerifyStampFile(parent, stamp_path, context->product_info.sku.c_str()) != 1) {
    return PageResult::RegisterLater;
  }
  TransmissionSettings settings;
  ReadTransmissionSettings(context->settings_path.c_str(), settings);
  const platform::FixedText<64> dial = DialString(context->user_info, settings.modem_phone_number.view());

  modem.dialing_text = platform::LoadStringText(resources::kIdsDialingTollFree);
  modem.status.window = OpenStatusWindow(parent, resources::kDialogModemStatus, *context, modem.status.stop);
  VexalbBeginSession(1);
  modem.status.stop = false;
  WaitCursor wait_cursor;
  const std::int32_t block_size = BlockSizeFor(platform::RegularFileSize(stamp_path), settings.block_size);
  const std::int32_t code =
      VexalbTransmitStamp(nullptr, parent, ShowModemStatus, settings.info_level, stamp_path, dial.c_str(),
                          context->product_info.sku.c_str(), settings.connect_attempts, settings.connect_time,
                          settings.port, settings.baud, settings.protocol, block_size, settings.options);
  CloseStatusWindow(modem.status.window);
  wait_cursor.End();

  ResultText text;
  ModemResultText(code, text);
  context->client_program_info.modem_trans_result = text.view();
  DeleteStampFile(stamp_path);
  stamp_path[0] = '\0';
  return ReactToModemResult(parent, code, context);
}

}  // namespace transmit
