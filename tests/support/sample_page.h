// One page procedure that both dialog backends run in the tests: on the age
// page of the welcome template, an age choice enables Next, Next ends the page
// with the chosen button's id, Escape and the close box end it with 2, and the
// privacy button ("&Adult..." is not one) opens a nested page whose result it keeps.
#pragma once

#include "platform/dialog/dialog.h"
#include "resources/control_ids.h"

namespace testing_support {

struct SamplePage {
  platform::INT_PTR nested_result = 0;
  int commands = 0;

  platform::INT_PTR operator()(platform::Dialog& page, const platform::DialogMessage& message) {
    using platform::DialogEvent;
    switch (message.event) {
      case DialogEvent::InitDialog:
        page.SetText(resources::kWelcomeGreeting, "Choose an age group.");
        return 1;
      case DialogEvent::Command:
        ++commands;
        switch (message.id) {
          case resources::kAge12OrYounger:
          case resources::kAge13OrOlder:
          case resources::kAgeAdultForChild:
            page.Enable(resources::kIdOk, true);
            page.SetFocus(resources::kIdOk);
            return 1;
          case resources::kIdOk:
            for (int id : {resources::kAge12OrYounger, resources::kAge13OrOlder, resources::kAgeAdultForChild}) {
              if (page.GetCheck(id) == platform::kChecked) page.End(id);
            }
            return 1;
          case resources::kIdCancel:
            page.End(2);
            return 1;
          default:
            return 0;
        }
      case DialogEvent::Close:
        page.End(2);
        return 1;
      default:
        return 0;
    }
  }
};

// The simple message procedure over a page: the nested page's result is the
// button pressed there.
inline platform::INT_PTR OpenNested(platform::Dialog& owner) {
  return platform::DialogBoxParam(&owner, resources::kDialogEnterName, platform::SimpleMessageDialogProc, nullptr);
}

}  // namespace testing_support
