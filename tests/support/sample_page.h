// One page procedure that both dialog backends run in the tests, on the
// choice template: a choice of radio button enables OK and gives it the focus,
// OK ends the page with the chosen button's id, Escape and the close box end
// it with IDCANCEL.
#pragma once

#include "platform/dialog/dialog.h"
#include "tests/support/test_templates.h"

namespace testing_support {

struct SamplePage {
  int commands = 0;

  platform::INT_PTR operator()(platform::Dialog& page, const platform::DialogMessage& message) {
    using platform::DialogEvent;
    switch (message.event) {
      case DialogEvent::InitDialog:
        page.SetText(kOptionsGroup, "Choose one.");
        page.Enable(kOk, false);
        return platform::kTrue;
      case DialogEvent::Command:
        ++commands;
        switch (message.id) {
          case kFirstRadio:
          case kSecondRadio:
          case kThirdRadio:
            page.Enable(kOk, true);
            page.SetFocus(kOk);
            return platform::kTrue;
          case kOk:
            for (int id : {kFirstRadio, kSecondRadio, kThirdRadio}) {
              if (page.GetCheck(id) == platform::kChecked) page.End(id);
            }
            return platform::kTrue;
          case platform::kIdCancel:
            page.End(platform::kIdCancel);
            return platform::kTrue;
          default:
            return platform::kFalse;
        }
      case DialogEvent::Close:
        page.End(platform::kIdCancel);
        return platform::kTrue;
      default:
        return platform::kFalse;
    }
  }
};

inline platform::INT_PTR RunSample(SamplePage& page) {
  return platform::DialogBoxIndirectParam(nullptr, kChoicePage, std::ref(page), nullptr);
}

// A message over `owner`, with the simple message procedure: its result is
// the button pressed there.
inline platform::INT_PTR OpenNested(platform::Dialog& owner) {
  return platform::DialogBoxIndirectParam(&owner, kMessagePage, platform::SimpleMessageDialogProc, nullptr);
}

}  // namespace testing_support
