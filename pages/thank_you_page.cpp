#include "pages/thank_you_page.h"

#include <functional>

#include "pages/browser.h"
#include "pages/format_text.h"
#include "pages/page_frame.h"
#include "platform/process/process.h"
#include "resources/control_ids.h"
#include "settings/profile_fields.h"
#include "settings/program_records.h"

namespace pages {
namespace {

using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using platform::INT_PTR;

constexpr char kThankYouSection[] = "thankyou dialog";
constexpr platform::Colour kLinkColour{0, 0, 128};
constexpr int kRewardControls[] = {resources::kRewardTitle, resources::kRewardText1, resources::kRewardText2,
                                   resources::kRewardLink};

class ThankYouPage {
 public:
  INT_PTR operator()(Dialog& page, const DialogMessage& message) {
    switch (message.event) {
      case DialogEvent::InitDialog:
        SetUp(page, static_cast<const settings::RegistrationContext*>(message.param));
        return 1;
      case DialogEvent::Command:
        return OnCommand(page, message);
      case DialogEvent::Close:
        EndPage(page, PageResult::Next);  // the close box counts as OK here
        return 1;
      default:
        return CommonPageMessage(page, message, bitmap_);
    }
  }

 private:
  void SetUp(Dialog& page, const settings::RegistrationContext* context) {
    if (!StartPage(page, context, bitmap_)) return;
    page.SetUnderline(resources::kRewardLink, true);
    page.SetTextColour(resources::kRewardLink, kLinkColour);
    FormatWindowText(&page, resources::kThankYouText, {context->dialog_settings.product_name.view()});
    ReadThankYouSettings(context->settings_path.c_str(), settings_);
    const bool shown = settings_.activate != 0;
    for (const int id : kRewardControls) {
      page.Show(id, shown);
      page.Enable(id, shown);
    }
    if (!shown) return;
    page.SetText(resources::kRewardTitle, settings_.reward_title.view());
    page.SetText(resources::kRewardText1, settings_.reward_text1.view());
    page.SetText(resources::kRewardText2, settings_.reward_text2.view());
    page.SetText(resources::kRewardLink, settings_.link_text.view());
  }

  INT_PTR OnCommand(Dialog& page, const DialogMessage& message) {
    if (message.id == resources::kRewardLink && message.code == platform::kStnClicked) {
      // Whether a browser came up is not the customer's concern here: the page stays.
      LaunchBrowser(settings_.link_target.c_str(), platform::kSwShowNormal);
      return 1;
    }
    if (message.id == resources::kIdOk) {
      EndPage(page, PageResult::Next);
      return 1;
    }
    return 0;
  }

  SideBitmap bitmap_;
  ThankYouSettings settings_;
};

}  // namespace

void ReadThankYouSettings(const char* settings_path, ThankYouSettings& record) {
  settings::ReadInteger(kThankYouSection, "activate", 0, record.activate, settings_path);
  settings::ReadText(kThankYouSection, "reward title", "", record.reward_title, settings_path);
  settings::ReadText(kThankYouSection, "reward text 1", "", record.reward_text1, settings_path);
  settings::ReadText(kThankYouSection, "reward text 2", "", record.reward_text2, settings_path);
  settings::ReadText(kThankYouSection, "url text", "", record.link_text, settings_path);
  settings::ReadText(kThankYouSection, "url", "", record.link_target, settings_path);
}

PageResult ShowThankYouPage(Dialog* parent, settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  // A print result may be left by an attempt that failed before another channel succeeded.
  const bool printed = context->client_program_info.transmit_type == settings::kTransmitTypePrint;
  const int template_id = printed ? resources::kDialogThankYouPrinted : resources::kDialogThankYou;
  ThankYouPage page;
  return RunPage(parent, template_id, std::ref(page), context);
}

}  // namespace pages
