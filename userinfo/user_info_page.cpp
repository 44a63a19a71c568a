#include "userinfo/user_info_page.h"

#include <functional>
#include <span>
#include <string>

#include "pages/page_frame.h"
#include "platform/base/ascii_case.h"
#include "platform/strings/load_string.h"
#include "resources/control_ids.h"
#include "resources/string_ids.h"
#include "settings/country_tables.h"
#include "userinfo/form_checks.h"

namespace userinfo {
namespace {

using pages::PageResult;
using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using platform::GetDlgItemText;
using platform::INT_PTR;

// Set once the customer has said there is no e-mail address; it holds for the
// rest of the run, so later visits accept an empty address without asking.
bool email_declined = false;

// What each selection list shows and stores; entry 0 stores nothing.
struct ListEntry {
  unsigned string_id;
  const char* value;
};
constexpr char kNoSelection[] = "-- no selection --";
constexpr ListEntry kGenderEntries[] = {{resources::kIdsBlankEntry, kNoSelection},
                                        {resources::kIdsGenderMale, "MALE"},
                                        {resources::kIdsGenderFemale, "FEMALE"},
                                        {resources::kIdsGenderDeclined, "NONE"}};
constexpr ListEntry kUseEntries[] = {{resources::kIdsBlankEntry, kNoSelection},
                                     {resources::kIdsUsePersonal, "PERSONAL"},
                                     {resources::kIdsUseBusiness, "BUSINESS"},
                                     {resources::kIdsUseTeaching, "TEACHING"}};
constexpr ListEntry kAddressTypeEntries[] = {{resources::kIdsBlankEntry, kNoSelection},
                                             {resources::kIdsAddressHome, "HOME"},
                                             {resources::kIdsAddressWork, "WORK"}};
constexpr ListEntry kPhoneTypeEntries[] = {{resources::kIdsBlankEntry, kNoSelection},
                                           {resources::kIdsPhoneHome, "HOME"},
                                           {resources::kIdsPhoneWork, "WORK"}};

struct SelectionList {
  int control;
  platform::FixedText<16> settings::UserInfo::*member;
  std::span<const ListEntry> entries;
};
const SelectionList kSelectionLists[] = {
    {resources::kFormGender, &settings::UserInfo::gender, kGenderEntries},
    {resources::kFormUse, &settings::UserInfo::use, kUseEntries},
    {resources::kFormAddressType, &settings::UserInfo::address_type, kAddressTypeEntries},
    {resources::kFormPhoneType, &settings::UserInfo::phone_type, kPhoneTypeEntries},
};

// The entries' texts are read with a 64-character buffer.
std::string EntryText(const ListEntry& entry) {
  const std::string text = platform::LoadStringText(entry.string_id);
  return text.substr(0, platform::Utf8CutLength(text, 63));
}

bool IsDropDownList(const Dialog& page, int id) { return page.ComboCount(id) != platform::kComboError; }
bool IsUsable(const Dialog& page, int id) { return page.HasControl(id) && page.IsEnabled(id); }

// Dialog 659: OK with the box ticked answers 470.
class EmailQuestion {
 public:
  INT_PTR operator()(Dialog& dialog, const DialogMessage& message) {
    switch (message.event) {
      case DialogEvent::InitDialog:
        return 1;
      case DialogEvent::Command:
        if (message.id == resources::kEmailDeclinedBox) {
          box_ticked_ = platform::IsChecked(&dialog, resources::kEmailDeclinedBox);
          return 1;
        }
        if (message.id == resources::kIdOk) {
          dialog.End(box_ticked_ ? resources::kEmailDeclinedBox : resources::kIdOk);
          return 1;
        }
        return 0;
      case DialogEvent::Close:
        dialog.End(resources::kIdCancel);
        return 1;
      default:
        return 0;
    }
  }

 private:
  bool box_ticked_ = false;
};

class UserInfoPage {
 public:
  INT_PTR operator()(Dialog& page, const DialogMessage& message) {
    switch (message.event) {
      case DialogEvent::InitDialog:
        SetUp(page, static_cast<settings::RegistrationContext*>(message.param));
        return 1;
      case DialogEvent::Command:
        return OnCommand(page, message);
      default:
        return pages::CommonPageMessage(page, message, bitmap_);
    }
  }

 private:
  // Set-up -------------------------------------------------------------------
  void SetUp(Dialog& page, settings::RegistrationContext* context) {
    if (!pages::StartPage(page, context, bitmap_)) return;
    context_ = context;
    const settings::UserInfo& user = context->user_info;
    SetUpState(page, user);
    page.SetText(resources::kFormEmail, user.email.view());
    page.SetText(resources::kFormFirstName, user.first_name.view());
    page.SetText(resources::kFormLastName, user.last_name.view());
    page.SetText(resources::kFormCompany, user.company.view());
    page.SetText(resources::kFormAddress, user.address.view());
    page.SetText(resources::kFormAddress2, user.address2.view());
    page.SetText(resources::kFormAddress3, user.address3.view());
    page.SetText(resources::kFormCity, user.city.view());
    page.SetText(resources::kFormZipCode, user.zip_code.view());
    page.SetText(resources::kFormPhone, user.phone.view());
    page.SetText(resources::kFormPhoneExtension, user.phone_extension.view());
    page.SetText(resources::kFormLocation, user.country_display_name.view());
    for (const SelectionList& list : kSelectionLists) SetUpList(page, list, (user.*list.member).view());
  }

  static void SetUpState(Dialog& page, const settings::UserInfo& user) {
    if (!IsDropDownList(page, resources::kFormState)) {
      page.SetText(resources::kFormState, user.state.view());
      return;
    }
    // The states of the country, in the file's order.
    settings::FillLocationCombo(
        user.country_abbreviation.c_str(), [&] { page.ComboReset(resources::kFormState); },
        [&](const char* name) { page.ComboAdd(resources::kFormState, name); });
    // A prefix search would take an empty name for the first state: without a
    // state the customer must choose one.
    if (user.state_display_name.empty()) return;
    page.ComboSetSelection(resources::kFormState,
                           page.ComboSelectString(resources::kFormState, -1, user.state_display_name.view()));
  }

  static void SetUpList(Dialog& page, const SelectionList& list, std::string_view stored) {
    if (!IsDropDownList(page, list.control)) return;
    page.ComboReset(list.control);
    int selected = -1;
    for (const ListEntry& entry : list.entries) {
      const int index = page.ComboAdd(list.control, EntryText(entry));
      if (platform::CompareIgnoringCase(stored, entry.value) == 0) selected = index;
    }
    page.ComboSetSelection(list.control, selected >= 0 ? selected : 0);
  }

  // Commands -----------------------------------------------------------------
  INT_PTR OnCommand(Dialog& page, const DialogMessage& message) {
    if (message.code == platform::kCbnSetFocus && page.IsVisible(message.id)) {
      page.ComboShowDropDown(message.id, true);
      return 1;
    }
    switch (message.id) {
      case resources::kIdOk:
        Next(page);
        return 1;
      case resources::kIdcBack:
      case resources::kIdCancel:
        ReadBack(page);
        page.End(message.id);
        return 1;
      default:
        return 0;
    }
  }

  void Next(Dialog& page) {
    settings::UserInfo& user = context_->user_info;
    const FormEntries entries = ReadEntries(page);
    if (NeedsEmailQuestion(entries, email_declined)) {
      EmailQuestion question;
      if (platform::DialogBoxParam(&page, resources::kDialogEmailAddress, std::ref(question), nullptr) ==
          resources::kEmailDeclinedBox) {
        email_declined = true;
        user.email_contact = 0;
        page.SetFocus(resources::kIdOk);  // the next Next goes on
      } else {
        email_declined = false;
        PointAt(page, resources::kFormEmail);
      }
      return;
    }
    if (const int missing = FirstMissingField(entries); missing != 0) {
      Tell(page, resources::kDialogAllFieldsRequired, missing);
      return;
    }
    if (const FormatFault fault = CheckFieldFormats(entries, user); fault.dialog != 0) {
      Tell(page, fault.dialog, fault.control);
      return;
    }
    // The accepted layouts are what the customer sees, and what is read back.
    page.SetText(resources::kFormZipCode, user.zip_code.view());
    page.SetText(resources::kFormPhone, user.phone.view());
    ReadBack(page);
    pages::EndPage(page, PageResult::Next);
  }

  static void PointAt(Dialog& page, int id) {
    page.SelectAllText(id);
    page.SetFocus(id);
  }

  static void Tell(Dialog& page, int dialog, int field) {
    platform::DialogBoxParam(&page, dialog, platform::SimpleMessageDialogProc, nullptr);
    PointAt(page, field);
  }

  [[nodiscard]] FormEntries ReadEntries(const Dialog& page) const {
    FormEntries entries;
    entries.country_abbreviation = context_->user_info.country_abbreviation.str();
    const auto field = [&](int id, std::size_t buffer) {
      return FormField{IsUsable(page, id), page.GetText(id, buffer)};
    };
    entries.email = field(resources::kFormEmail, 256);
    entries.first_name = field(resources::kFormFirstName, 64);
    entries.last_name = field(resources::kFormLastName, 64);
    entries.address = field(resources::kFormAddress, 64);
    entries.city = field(resources::kFormCity, 64);
    entries.state = field(resources::kFormState, 64);
    entries.state_is_list = IsDropDownList(page, resources::kFormState);
    entries.zip_code = field(resources::kFormZipCode, 64);
    entries.zip_code_text =
        page.GetText(resources::kFormZipCode, decltype(settings::UserInfo::zip_code)::kCapacity);
    entries.phone = page.GetText(resources::kFormPhone, decltype(settings::UserInfo::phone)::kCapacity);
    return entries;
  }

  // Copies the form into the record; a control the variant lacks gives an empty text.
  void ReadBack(const Dialog& page) {
    settings::UserInfo& user = context_->user_info;
    if (!page.HasControl(resources::kFormState)) {
      user.state_display_name.Clear();
    } else if (IsDropDownList(page, resources::kFormState)) {
      const int chosen = page.ComboSelection(resources::kFormState);
      if (chosen >= 0) {
        user.state_display_name =
            page.ComboItemText(resources::kFormState, chosen, decltype(user.state_display_name)::kCapacity);
        settings::LookupAbbreviation(user.country_abbreviation.c_str(), user.state_display_name.c_str(),
                                     user.state_abbreviation);
      }
    } else {
      GetDlgItemText(page, resources::kFormState, user.state_display_name);
    }
    GetDlgItemText(page, resources::kFormEmail, user.email);
    GetDlgItemText(page, resources::kFormFirstName, user.first_name);
    GetDlgItemText(page, resources::kFormLastName, user.last_name);
    GetDlgItemText(page, resources::kFormCompany, user.company);
    GetDlgItemText(page, resources::kFormAddress, user.address);
    GetDlgItemText(page, resources::kFormAddress2, user.address2);
    GetDlgItemText(page, resources::kFormAddress3, user.address3);
    GetDlgItemText(page, resources::kFormCity, user.city);
    GetDlgItemText(page, resources::kFormState, user.state);
    GetDlgItemText(page, resources::kFormPhoneExtension, user.phone_extension);
    GetDlgItemText(page, resources::kFormZipCode, user.zip_code);
    GetDlgItemText(page, resources::kFormPhone, user.phone);
    for (const SelectionList& list : kSelectionLists) user.*list.member = ChosenValue(page, list);
  }

  static std::string_view ChosenValue(const Dialog& page, const SelectionList& list) {
    const int chosen = page.ComboSelection(list.control);
    if (chosen < 0) return {};
    const std::string text = page.ComboItemText(list.control, chosen, 64);
    for (std::size_t i = 1; i < list.entries.size(); ++i) {
      if (EntryText(list.entries[i]) == text) return list.entries[i].value;
    }
    return {};
  }

  pages::SideBitmap bitmap_;
  settings::RegistrationContext* context_ = nullptr;
};

}  // namespace

PageResult RunUserInfoPage(Dialog* parent, pages::NavigationAction /*direction*/,
                           settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  UserInfoPage page;
  return pages::RunPage(parent, FormVariant(context->user_info.country_abbreviation.view()), std::ref(page),
                        context);
}

void ResetUserInfoPageState() { email_declined = false; }

}  // namespace userinfo
