#include "tests/gui/filled_template.h"

#include "pages/format_text.h"
#include "pages/page_frame.h"
#include "resources/control_ids.h"

namespace testing_support {

namespace {

using namespace resources;

// Texts whose "%1" is the company's name ("%2" the brand's); the others name the product.
bool NamesCompany(int template_id, int id) {
  return id == kLocationPrivacyNotice || id == kPrivacyGroup || id == kWelcomeGreeting ||
         (template_id == kDialogContactPreferences && id == kContactCompanyText);
}

// The statics and titles that show a value of the product's files as it is,
// with the most bytes that value can have; 0 for the others.
std::size_t FileTextLimit(int template_id, int id) {
  switch (template_id) {
    case kDialogWelcomeOffers:
    case kDialogLaterOffers:
      return id == kBenefitText1 || id == kBenefitText2 || id == kBenefitText3 ? 255 : 0;
    case kDialogThankYou:
    case kDialogThankYouPrinted:
      if (id == kRewardTitle) return 127;
      return id == kRewardText1 || id == kRewardText2 || id == kRewardLink ? 255 : 0;
    case kDialogInternetStatus:
      return id == kStatusText ? 255 : 0;
    case kDialogInternetProblem:
      return id == kProblemStatusText ? 255 : 0;
    case kDialogModemStatus:
      return id == kStatusText ? 80 : 0;
    case kDialogModemBusy:
    case kDialogModemNotReady:
      return id == kProblemStatusText ? 80 : 0;
    default:
      return 0;
  }
}

std::string Words(const char* words, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text.append(words);
  text.resize(bytes);
  return text;
}

}  // namespace

bool ShowsProductTexts(const platform::DialogTemplate& source) {
  for (const auto& control : source.controls) {
    if (std::string_view(control.text).find("%1") != std::string_view::npos) return true;
    if (control.id != platform::kNoId && FileTextLimit(source.id, control.id) > 0) return true;
  }
  return false;
}

ProductNames LongestNames() {
  return {Words("Vexa Demo Editor Professional Deluxe Edition ", 127),
          Words("Quintarbel Demo Software International ", 63), Words("Quintarbel Home and Office ", 63)};
}

std::string LongestText(std::size_t bytes) {
  // A word longer than any line comes first: it must break inside itself.
  return Words(
      "https://www.example.com/templates?code=VXDE3100ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOP "
      "registered users may download fifty extra document templates ",
      bytes);
}

struct FilledTemplate::State {
  settings::RegistrationContext context;
  ProductNames names;
  std::string offer_picture;
  Filling filling;
  pages::SideBitmap bitmap;
  std::vector<int> commands;

  platform::INT_PTR Procedure(platform::Dialog& page, const platform::DialogMessage& message) {
    if (message.event == platform::DialogEvent::Command && message.code == platform::kBnClicked) {
      commands.push_back(message.id);
    }
    if (message.event != platform::DialogEvent::InitDialog)
      return pages::CommonPageMessage(page, message, bitmap);
    const auto& source = page.Template();
    if (source.id == kDialogFinalOffer) {
      bitmap.bitmap_file = offer_picture;
      pages::LoadFixedSideBitmap(&page, kIdcSideBitmap, bitmap);
    } else {
      pages::StartPage(page, &context, bitmap);
    }
    for (const auto& control : source.controls) {
      if (control.id == platform::kNoId) continue;
      const bool company = NamesCompany(source.id, control.id);
      pages::FormatWindowText(&page, control.id, {company ? names.company : names.product, names.brand});
      if (filling == Filling::AsStarted) continue;
      page.Show(control.id, true);
      page.Enable(control.id, true);
      const std::size_t limit = FileTextLimit(source.id, control.id);
      if (filling == Filling::LongTexts && limit > 0) {
        page.SetText(control.id, LongestText(limit));
      } else if (control.kind == platform::ControlKind::Text && page.GetText(control.id, 2).empty()) {
        page.SetText(control.id, "Sample text of control " + std::to_string(control.id));
      }
    }
    // The lists and the location as the location and form pages fill them.
    const std::string country = filling == Filling::LongTexts ? Words("United States of America ", 63)
                                                              : std::string("United States of America");
    if (source.id == kDialogLocation) {
      page.ComboReset(kLocationCountryList);
      for (const std::string& name : {std::string("Canada"), std::string("France"), country}) {
        page.ComboAdd(kLocationCountryList, name);
      }
      page.ComboSelectString(kLocationCountryList, platform::kFromTheTop, country);
    } else if (page.HasControl(kFormLocation)) {
      page.SetText(kFormLocation, country);
    }
    if (page.HasControl(kFormGender)) {
      for (const char* entry : {" ", "Male", "Female", "Decline to state"}) page.ComboAdd(kFormGender, entry);
      page.ComboSetSelection(kFormGender, 0);
    }
    // A list of states; on the form for other countries the state is an edit, which takes no entries.
    if (page.HasControl(kFormState)) {
      for (const char* state : {"California", "New York", "Texas"}) page.ComboAdd(kFormState, state);
      page.ComboSetSelection(kFormState, 0);
    }
    if (page.HasControl(kPrivacyText)) {
      page.SetText(kPrivacyText,
                   "Your privacy matters to us.\r\n\r\nWe use the details you give only to register your "
                   "product and, where you allow it, to tell you about updates and offers.");
    }
    return 1;
  }
};

FilledTemplate::FilledTemplate(int template_id, const ProductNames& names, const std::string& settings,
                               const std::string& offer_picture, Filling filling)
    : state_(std::make_unique<State>()) {
  state_->context.settings_path = settings;
  state_->context.dialog_settings.product_name = names.product;
  state_->context.dialog_settings.company_name = names.company;
  state_->context.dialog_settings.brand_name = names.brand;
  state_->names = names;
  state_->offer_picture = offer_picture;
  state_->filling = filling;
  State* state = state_.get();
  page_ = platform::CreateDialogParam(
      nullptr, template_id,
      [state](platform::Dialog& page, const platform::DialogMessage& message) {
        return state->Procedure(page, message);
      },
      nullptr);
}

const std::vector<int>& FilledTemplate::Commands() const { return state_->commands; }

FilledTemplate::~FilledTemplate() {
  if (page_ != nullptr) platform::DestroyDialog(page_);
}

}  // namespace testing_support
