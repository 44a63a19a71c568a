#include "transmit/transmission_step.h"

#include "platform/library/library.h"
#include "transmit/internet_channel.h"
#include "transmit/method_page.h"
#include "transmit/modem_channel.h"
#include "transmit/print_channel.h"
#include "transmit/transmission_state.h"
#include "userinfo/dial_out_prefix_page.h"

namespace transmit {
namespace {

using pages::NavigationAction;
using pages::PageResult;

enum Position { kMethodPage = 1, kDialOutPage = 2, kChannel = 3 };
constexpr int kPositions = 3;

PageResult RunChannel(PageResult method, platform::Dialog* parent, settings::RegistrationContext* context) {
  switch (method) {
    case PageResult::ByInternet:
      return TransmitByInternet(parent, context);
    case PageResult::ByModem:
      return TransmitByModem(parent, context);
    case PageResult::ByPrint:
      return PrintRegistrationForm(parent, context);
    default:
      // Only the method buttons choose; anything else has no channel to run.
      return PageResult::Failed;
  }
}

}  // namespace

PageResult TransmissionStep(platform::Dialog* parent, NavigationAction /*direction*/,
                            settings::RegistrationContext* context) {
  pages::InstallOutcomeMapping(pages::kTransmissionOutcomes);
  PageResult method = PageResult::Next;
  PageResult result = PageResult::Next;
  int position = 0;
  NavigationAction action = NavigationAction::Forward;
  while (pages::StepIndex(action, kPositions, position)) {
    switch (position) {
      case kMethodPage:
        result = RunMethodPage(parent, context);
        break;
      case kDialOutPage:
        // Any other method passes through in the direction it came, with the same result.
        if (method == PageResult::ByModem) result = userinfo::RunDialOutPrefixPage(parent, context);
        break;
      case kChannel:
        result = RunChannel(method, parent, context);
        break;
      default:
        break;
    }
    action = pages::OutcomeToAction(result, &method);
  }
  switch (action) {
    case NavigationAction::Error:
      return PageResult::Failed;
    case NavigationAction::Cancel:
      return PageResult::RegisterLater;
    case NavigationAction::Back:
      return PageResult::Back;
    case NavigationAction::Forward:
    case NavigationAction::Stay:
      return PageResult::Next;
  }
  return PageResult::Failed;
}

void ResetTransmissionState() {
  TransmissionState& state = CurrentTransmissionState();
  platform::FreeLibrary(state.internet.settings.internet_library);
  state = TransmissionState{};
}

}  // namespace transmit
