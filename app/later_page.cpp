#include "app/later_page.h"

#include <array>
#include <cstdio>

#include "pages/format_text.h"
#include "pages/page_frame.h"
#include "platform/base/ascii_case.h"
#include "platform/profile/private_profile.h"
#include "platform/strings/load_string.h"
#include "resources/control_ids.h"
#include "resources/string_ids.h"
#include "settings/launch_control.h"

namespace app {

namespace {

using platform::DialogEvent;
using pages::PageResult;

struct Offer {
  int text;
  int icon;
};
constexpr std::array<Offer, 3> kOffers{{{resources::kBenefitText1, resources::kBenefitBullet1},
                                        {resources::kBenefitText2, resources::kBenefitBullet2},
                                        {resources::kBenefitText3, resources::kBenefitBullet3}}};

// The controls of the reminder group, in the order they are shown.
constexpr int kReminderControls[] = {resources::kLaterReminderGroup, resources::kLaterReminderText,
                                     resources::kLaterNoReminderBox};

// The page's offers, read afresh each time it opens, with the markers replaced.
settings::ReminderOffers ReadOffers(const settings::RegistrationContext& context) {
  settings::ReminderOffers offers = settings::ReadReminderOffers(context.settings_path.c_str());
  for (platform::FixedText<256>& text : offers.texts) text = OfferText(text.view(), context.dialog_settings);
  return offers;
}

class LaterPage {
 public:
  explicit LaterPage(settings::RegistrationContext* context) : context_(context) {}

  platform::INT_PTR operator()(platform::Dialog& page, const platform::DialogMessage& message) {
    switch (message.event) {
      case DialogEvent::InitDialog:
        SetUp(page);
        return 1;
      case DialogEvent::Command:
        return Command(page, message.id);
      case DialogEvent::Close:
        pages::EndPage(page, PageResult::Next);
        return 1;
      default:
        return pages::CommonPageMessage(page, message, bitmap_);
    }
  }

 private:
  void SetUp(platform::Dialog& page) {
    if (!pages::StartPage(page, context_, bitmap_)) return;
    pages::FormatWindowText(&page, resources::kLaterText, {context_->dialog_settings.product_name.view()});
    const settings::ReminderOffers offers = ReadOffers(*context_);
    for (std::size_t n = 0; n < kOffers.size(); ++n) {
      const Offer& offer = kOffers[n];
      if (offers.texts[n].empty()) {
        for (int id : {offer.text, offer.icon}) {
          page.Show(id, false);
          page.Enable(id, false);
        }
      } else {
        page.Show(offer.text, true);
        page.Enable(offer.text, true);
        page.SetText(offer.text, offers.texts[n].view());
      }
    }
    const bool reminder_run = context_->client_program_info.activate_reminder_mode != 0;
    for (int id : kReminderControls) {
      page.Show(id, reminder_run);
      page.Enable(id, reminder_run);
    }
  }

  platform::INT_PTR Command(platform::Dialog& page, int id) {
    switch (id) {
      case resources::kIdOk:
        // Only a reminder run shows the box; then its state is written either way.
        if (page.HasControl(resources::kLaterNoReminderBox) && page.IsEnabled(resources::kLaterNoReminderBox)) {
          context_->client_program_info.override_reminder_mode =
              page.GetCheck(resources::kLaterNoReminderBox) == platform::kChecked ? 1 : 0;
        }
        pages::EndPage(page, PageResult::Next);
        return 1;
      case resources::kIdcBack:
        pages::EndPage(page, PageResult::Back);
        return 1;
      default:
        return 0;
    }
  }

  settings::RegistrationContext* context_;
  pages::SideBitmap bitmap_;
};

}  // namespace

std::string OfferText(std::string_view offer, const settings::DialogSettings& settings) {
  struct Marker {
    std::string_view text;
    unsigned string_id;
    std::string_view value;
  };
  const Marker markers[] = {
      {"#IDS_INTRO_UPDATES#", resources::kIdsIntroUpdates, settings.product_name.view()},
      {"#IDS_INTRO_DISCOUNTS#", resources::kIdsIntroDiscounts, settings.company_name.view()},
  };
  for (const Marker& marker : markers) {
    if (platform::CompareIgnoringCase(offer, marker.text) != 0) continue;
    char text[256] = "";
    const std::string pattern = platform::LoadStringText(marker.string_id);
    pages::FormatText256(text, pattern.c_str(), {marker.value});
    return text;
  }
  return std::string(offer);
}

pages::PageResult ShowLaterPage(platform::Dialog* owner, settings::RegistrationContext* context) {
  int template_id = resources::kDialogLater;
  if (context != nullptr && settings::ReadReminderActivate(context->settings_path.c_str()) != 0) {
    template_id = resources::kDialogLaterOffers;
  }
  return pages::RunPage(owner, template_id, LaterPage(context), context);
}

}  // namespace app
