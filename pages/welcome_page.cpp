#include "pages/welcome_page.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "pages/format_text.h"
#include "pages/page_frame.h"
#include "platform/base/ascii_case.h"
#include "platform/profile/private_profile.h"
#include "platform/strings/load_string.h"
#include "resources/control_ids.h"
#include "resources/string_ids.h"
#include "settings/profile_fields.h"
#include "settings/program_records.h"
#include "settings/user_info.h"

namespace pages {
namespace {

using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using platform::FixedText;
using platform::INT_PTR;

constexpr char kIntroSection[] = "intro dialog";
constexpr char kUpdatesKeyword[] = "#IDS_INTRO_UPDATES#";
constexpr char kDiscountsKeyword[] = "#IDS_INTRO_DISCOUNTS#";

bool first_showing = true;

struct BenefitLine {
  int text;
  int bullet;
  int more_info;
};
constexpr BenefitLine kBenefitLines[] = {
    {resources::kBenefitText1, resources::kBenefitBullet1, resources::kBenefitMoreInfo1},
    {resources::kBenefitText2, resources::kBenefitBullet2, resources::kBenefitMoreInfo2},
    {resources::kBenefitText3, resources::kBenefitBullet3, resources::kBenefitMoreInfo3},
};

struct AgeButton {
  int id;
  std::int32_t settings::UserInfo::*flag;
  const char* key;
};
// In the order the flags are read and written.
constexpr AgeButton kAgeButtons[] = {
    {resources::kAge12OrYounger, &settings::UserInfo::twelve_or_younger, "12 years or younger"},
    {resources::kAge13OrOlder, &settings::UserInfo::thirteen_or_older, "13 years or older"},
    {resources::kAgeAdultForChild, &settings::UserInfo::adult_registering_child, "adult reg. child"},
};

void ShowAndEnable(Dialog& page, int id, bool on) {
  page.Show(id, on);
  page.Enable(id, on);
}

// A benefit text as shown: the two keywords become a string of the program's
// own, filled with the product's or the company's name.
FixedText<256> BenefitText(const FixedText<256>& value, const settings::DialogSettings& names) {
  unsigned string_id = 0;
  std::string_view insert;
  if (platform::CompareIgnoringCase(value.view(), kUpdatesKeyword) == 0) {
    string_id = resources::kIdsIntroUpdates;
    insert = names.product_name.view();
  } else if (platform::CompareIgnoringCase(value.view(), kDiscountsKeyword) == 0) {
    string_id = resources::kIdsIntroDiscounts;
    insert = names.company_name.view();
  } else {
    return value;
  }
  char formatted[256];
  const std::string text = platform::LoadStringText(string_id);
  FormatText(formatted, sizeof formatted, text.c_str(), {insert});
  return FixedText<256>(formatted);
}

void SetUpBenefitLines(Dialog& page, const settings::RegistrationContext& context) {
  const char* settings_path = context.settings_path.c_str();
  for (std::size_t n = 0; n < std::size(kBenefitLines); ++n) {
    const BenefitLine& line = kBenefitLines[n];
    const IntroOffer offer = ReadIntroOffer(settings_path, n + 1);
    const FixedText<64>& more_info = offer.more_info;
    const FixedText<256> text = BenefitText(offer.text, context.dialog_settings);

    if (text.empty()) {
      ShowAndEnable(page, line.text, false);
      ShowAndEnable(page, line.bullet, false);
      ShowAndEnable(page, line.more_info, false);
      continue;
    }
    ShowAndEnable(page, line.text, true);
    page.SetText(line.text, text.view());
    // The templates carry no more-info buttons: a more-info value only removes the bullet.
    const bool more = !more_info.empty();
    ShowAndEnable(page, line.bullet, !more);
    ShowAndEnable(page, line.more_info, more);
    if (more) page.SetIcon(line.more_info, resources::kIconInformation);
  }
}

void SetUpGreeting(Dialog& page, const settings::DialogSettings& names) {
  if (names.brand_name.empty()) {
    page.SetText(resources::kWelcomeGreeting, platform::LoadStringText(resources::kIdsShortGreeting));
    FormatWindowText(&page, resources::kWelcomeGreeting, {names.company_name.view()});
  } else {
    FormatWindowText(&page, resources::kWelcomeGreeting,
                     {names.company_name.view(), names.brand_name.view()});
  }
}

class WelcomePage {
 public:
  INT_PTR operator()(Dialog& page, const DialogMessage& message) {
    switch (message.event) {
      case DialogEvent::InitDialog:
        SetUp(page, static_cast<const PageParams*>(message.param));
        return 1;
      case DialogEvent::Command:
        return OnCommand(page, message.id);
      default:
        return CommonPageMessage(page, message, bitmap_);
    }
  }

 private:
  void SetUp(Dialog& page, const PageParams* params) {
    if (params == nullptr || !StartPage(page, params->context, bitmap_)) {
      if (!page.Ended()) EndPage(page, PageResult::Failed);
      return;
    }
    context_ = params->context;
    ApplyBackRule(page, *params);
    SetUpBenefitLines(page, *context_);
    SetUpGreeting(page, context_->dialog_settings);
    if (first_showing) {
      // Every run asks afresh; only a return within the run shows the earlier choice.
      for (const AgeButton& button : kAgeButtons) page.SetCheck(button.id, platform::kUnchecked);
      first_showing = false;
    } else {
      for (const AgeButton& button : kAgeButtons)
        page.SetCheck(button.id, CheckState(context_->user_info.*button.flag));
    }
    if (IsAdultProduct(context_->settings_path.c_str())) ShowAndEnable(page, resources::kAgeAdultForChild, false);
    // A showing after Escape has no choice to restore: Next waits for one, as
    // on the first showing, so that no run registers without an age group.
    page.Enable(resources::kIdOk, OneAgeGroupChosen(page));
  }

  static bool OneAgeGroupChosen(const Dialog& page) {
    int chosen = 0;
    for (const AgeButton& button : kAgeButtons) {
      if (page.IsVisible(button.id) && page.GetCheck(button.id) == platform::kChecked) ++chosen;
    }
    return chosen == 1;
  }

  INT_PTR OnCommand(Dialog& page, int id) {
    switch (id) {
      case resources::kAge12OrYounger:
      case resources::kAge13OrOlder:
      case resources::kAgeAdultForChild:
        page.Enable(resources::kIdOk, true);
        page.SetFocus(resources::kIdOk);
        return 1;
      case resources::kIdOk:
        Next(page);
        return 1;
      case resources::kIdCancel:
        EndPage(page, PageResult::RegisterLater);
        return 1;
      default:
        return 0;
    }
  }

  void Next(Dialog& page) {
    settings::UserInfo& user = context_->user_info;
    for (const AgeButton& button : kAgeButtons) {
      user.*button.flag = page.GetCheck(button.id);
      settings::WriteInteger(settings::kUserInfoSection, button.key, user.*button.flag,
                             context_->data_file_path.c_str());
    }
    if (user.twelve_or_younger == 0) {
      EndPage(page, PageResult::Next);
      return;
    }
    page.Show(platform::kDialogItself, false);
    page.Enable(platform::kDialogItself, false);
    const PageResult stopped = ShowChildStopPage(&page, context_);
    if (stopped == PageResult::RegisterLater) platform::PostQuitMessage(0);
    EndPage(page, stopped);
  }

  SideBitmap bitmap_;
  settings::RegistrationContext* context_ = nullptr;
};

class ChildStopPage {
 public:
  INT_PTR operator()(Dialog& page, const DialogMessage& message) {
    switch (message.event) {
      case DialogEvent::InitDialog: {
        const auto* context = static_cast<const settings::RegistrationContext*>(message.param);
        if (StartPage(page, context, bitmap_)) {
          FormatWindowText(&page, resources::kChildStopText, {context->dialog_settings.product_name.view()});
        }
        return 1;
      }
      case DialogEvent::Command:
        page.End(message.id);
        return 1;
      default:
        return CommonPageMessage(page, message, bitmap_);
    }
  }

 private:
  SideBitmap bitmap_;
};

}  // namespace

bool IntroOffersActive(const char* settings_path) {
  return platform::GetPrivateProfileIntA(kIntroSection, "activate", 0, settings_path) != 0;
}

IntroOffer ReadIntroOffer(const char* settings_path, std::size_t line) {
  IntroOffer offer;
  char key[48];  // room for any size_t, so the key is never cut
  std::snprintf(key, sizeof key, "offer%zu_more_info", line);
  settings::ReadText(kIntroSection, key, "", offer.more_info, settings_path);
  std::snprintf(key, sizeof key, "offer%zu_text", line);
  settings::ReadText(kIntroSection, key, "", offer.text, settings_path);
  return offer;
}

bool IsAdultProduct(const char* settings_path) {
  return platform::GetPrivateProfileIntA(settings::kClientProgramSection, "Adult Product", 0, settings_path) != 0;
}

PageResult ShowWelcomePage(Dialog* parent, settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  const bool offers = IntroOffersActive(context->settings_path.c_str());
  PageParams params{0, context};
  WelcomePage page;
  return RunPage(parent, offers ? resources::kDialogWelcomeOffers : resources::kDialogWelcome, std::ref(page),
                 &params);
}

PageResult ShowChildStopPage(Dialog* parent, settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  ChildStopPage page;
  return RunPage(parent, resources::kDialogChildStop, std::ref(page), context);
}

void ResetWelcomePageState() { first_showing = true; }

}  // namespace pages
