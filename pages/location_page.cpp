#include "pages/location_page.h"

#include <functional>

#include "pages/format_text.h"
#include "pages/page_frame.h"
#include "pages/privacy_page.h"
#include "platform/base/ascii_case.h"
#include "resources/control_ids.h"
#include "settings/country_tables.h"
#include "settings/profile_fields.h"
#include "settings/user_info.h"

namespace pages {
namespace {

using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using platform::INT_PTR;

constexpr int kCountryList = resources::kLocationCountryList;

// The country display name when the page was last set up; Next compares the
// choice with it to learn whether the state still belongs to the country.
platform::FixedText<64> remembered_country;

class LocationPage {
 public:
  INT_PTR operator()(Dialog& page, const DialogMessage& message) {
    switch (message.event) {
      case DialogEvent::InitDialog:
        SetUp(page, static_cast<const PageParams*>(message.param));
        return 1;
      case DialogEvent::Command:
        return OnCommand(page, message);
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
    FormatWindowText(&page, resources::kLocationPrivacyNotice,
                     {context_->dialog_settings.company_name.view()});
    // The list is offered in the file's order; a list of the sorted style orders it itself.
    settings::FillLocationCombo(
        settings::kCountriesSection, [&] { page.ComboReset(kCountryList); },
        [&](const char* name) { page.ComboAdd(kCountryList, name); });
    const settings::UserInfo& user = context_->user_info;
    remembered_country = user.country_display_name;
    page.ComboSetSelection(kCountryList,
                           page.ComboFindExact(kCountryList, -1, user.country_display_name.view()));
  }

  INT_PTR OnCommand(Dialog& page, const DialogMessage& message) {
    if (message.code == platform::kCbnSetFocus && page.IsVisible(message.id)) {
      page.ComboShowDropDown(message.id, true);
      return 1;
    }
    switch (message.id) {
      case resources::kLocationPrivacyButton:
        page.Show(platform::kDialogItself, false);
        page.Enable(platform::kDialogItself, false);
        ShowPrivacyPage(&page, context_);
        page.Show(platform::kDialogItself, true);
        page.Enable(platform::kDialogItself, true);
        return 1;
      case resources::kIdOk:
        Next(page);
        return 1;
      case resources::kIdcBack:
      case resources::kIdCancel:
        page.End(message.id);
        return 1;
      default:
        return 0;
    }
  }

  void Next(Dialog& page) {
    settings::UserInfo& user = context_->user_info;
    const int chosen = page.ComboSelection(kCountryList);
    if (chosen >= 0) {
      user.country_display_name =
          page.ComboItemText(kCountryList, chosen, decltype(user.country_display_name)::kCapacity);
    }
    if (platform::CompareIgnoringCase(user.country_display_name.view(), remembered_country.view()) != 0) {
      // Another country's states do not apply: empty them before the form shows.
      user.state_abbreviation.Clear();
      user.state_display_name.Clear();
      user.state.Clear();
      const char* data_file = context_->data_file_path.c_str();
      settings::WriteText(settings::kUserInfoSection, "state", user.state.view(), data_file);
      settings::WriteText(settings::kUserInfoSection, "state abbr", user.state_abbreviation.view(),
                          data_file);
    }
    settings::LookupAbbreviation(settings::kCountriesSection, user.country_display_name.c_str(),
                                 user.country_abbreviation);
    EndPage(page, PageResult::Next);
  }

  SideBitmap bitmap_;
  settings::RegistrationContext* context_ = nullptr;
};

}  // namespace

PageResult ShowLocationPage(Dialog* parent, std::int32_t show_back, settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  PageParams params{show_back, context};
  LocationPage page;
  return RunPage(parent, resources::kDialogLocation, std::ref(page), &params);
}

void ResetLocationPageState() { remembered_country.Clear(); }

}  // namespace pages
