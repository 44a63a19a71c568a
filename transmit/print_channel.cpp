#include "transmit/print_channel.h"

#include <chrono>
#include <future>

#include "libs/vexalb32/vexalb32.h"
#include "resources/control_ids.h"
#include "resources/string_ids.h"
#include "transmit/registration_form.h"
#include "transmit/result_texts.h"
#include "transmit/stamp_file.h"
#include "transmit/transmission_windows.h"

namespace transmit {
namespace {

using pages::PageResult;

constexpr std::chrono::milliseconds kPumpInterval{50};

// The print call gives no sign of life until the job has finished, which a
// printer may take minutes over: it waits on a thread of its own while this
// one keeps the windows live.
std::int32_t PrintWhileWindowsRun(const char* path) {
  std::future<std::int32_t> printed =
      std::async(std::launch::async, [path] { return VexalbPrintTextFile(path, 1); });
  while (printed.wait_for(kPumpInterval) != std::future_status::ready) platform::PumpEvents();
  return printed.get();
}

}  // namespace

PageResult ReactToPrintResult(platform::Dialog* parent, std::int32_t code,
                              settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  switch (code) {
    case VEXALB_SUCCESS:
      return PageResult::Next;
    case VEXALB_EACCESS:
      ShowRegistrationMessage(parent, resources::kIdsReadStampFileError, *context);
      return PageResult::RegisterLater;
    case VEXALB_ENOPORTS:
    case VEXALB_ENOPRINTER:
    case VEXALB_ENOPAPER:
    case VEXALB_EINOUT:
    case VEXALB_ETIMEOUT:
      return RunProblemPage(parent, resources::kDialogPrintProblem, context, {});
    case VEXALB_EMEMORY:
      ShowOutOfMemoryMessage(parent);
      return PageResult::RegisterLater;
    default:
      return PageResult::RegisterLater;
  }
}

PageResult PrintRegistrationForm(platform::Dialog* parent, settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  context->client_program_info.transmit_type = settings::kTransmitTypePrint;

  char form_path[kStampPathCapacity] = {};
  const StampFileCleanup cleanup(form_path);
  if (BuildRegistrationForm(*context, form_path, sizeof form_path) != 0) {
    ShowRegistrationMessage(parent, resources::kIdsReadStampFileError, *context);
    return PageResult::RegisterLater;
  }
  WaitCursor wait_cursor;
  const std::int32_t code = PrintWhileWindowsRun(form_path);
  wait_cursor.End();

  ResultText text;
  PrintResultText(code, text);
  context->client_program_info.print_trans_result = text.view();
  DeleteStampFile(form_path);
  form_path[0] = '\0';
  return ReactToPrintResult(parent, code, context);
}

}  // namespace transmit
