#include "userinfo/dial_out_prefix_page.h"

#include "pages/page_frame.h"
#include "resources/control_ids.h"

namespace userinfo {
namespace {

using platform::DialogEvent;
using platform::INT_PTR;

void EnablePrefix(platform::Dialog& page, bool enabled) {
  page.Enable(resources::kDialOutLabel, enabled);
  page.Enable(resources::kDialOutPrefix, enabled);
}

// False when the page has put the focus itself.
bool SetUp(platform::Dialog& page, const settings::UserInfo& user) {
  if (!user.dialout_prefix.empty()) page.SetText(resources::kDialOutPrefix, user.dialout_prefix.view());
  // Only exactly "1" counts as using a prefix.
  if (user.use_dialout_prefix == "1") {
    EnablePrefix(page, true);
    page.SetCheck(resources::kDialOutBox, platform::kChecked);
    page.SetFocus(resources::kDialOutPrefix);
    page.SelectAllText(resources::kDialOutPrefix);
    return false;
  }
  EnablePrefix(page, false);
  page.SetCheck(resources::kDialOutBox, platform::kUnchecked);
  return true;
}

// The prefix is kept even when the box is unticked, so ticking it again brings it back.
void Store(const platform::Dialog& page, settings::UserInfo& user) {
  user.use_dialout_prefix = page.GetCheck(resources::kDialOutBox) == platform::kChecked ? "1" : "0";
  platform::GetDlgItemText(page, resources::kDialOutPrefix, user.dialout_prefix);
}

}  // namespace

pages::PageResult RunDialOutPrefixPage(platform::Dialog* parent, settings::RegistrationContext* context) {
  pages::SideBitmap bitmap;
  const auto procedure = [&](platform::Dialog& page, const platform::DialogMessage& message) -> INT_PTR {
    switch (message.event) {
      case DialogEvent::InitDialog:
        if (!pages::StartPage(page, context, bitmap)) return 1;
        return SetUp(page, context->user_info) ? 1 : 0;
      case DialogEvent::Command:
        switch (message.id) {
          case resources::kDialOutBox:
            EnablePrefix(page, page.GetCheck(resources::kDialOutBox) == platform::kChecked);
            page.SetFocus(resources::kDialOutPrefix);
            page.SelectAllText(resources::kDialOutPrefix);
            return 1;
          case resources::kIdOk:
          case resources::kIdcBack:
            Store(page, context->user_info);
            page.End(message.id);
            return 1;
          case resources::kIdCancel:
            page.End(message.id);
            return 1;
          default:
            return 0;
        }
      default:
        return pages::CommonPageMessage(page, message, bitmap);
    }
  };
  return pages::RunPage(parent, resources::kDialogDialOutPrefix, procedure, context);
}

}  // namespace userinfo
