#include "userinfo/contact_preferences_page.h"

#include <cstdint>
#include <functional>

#include "pages/format_text.h"
#include "pages/page_frame.h"
#include "resources/control_ids.h"
#include "settings/product_identification.h"
#include "settings/profile_fields.h"
#include "userinfo/user_info_file.h"

namespace userinfo {
namespace {

using pages::PageResult;
using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using platform::INT_PTR;

struct ContactBox {
  int id;
  std::int32_t settings::UserInfo::*flag;
};
constexpr ContactBox kContactBoxes[] = {
    {resources::kContactEmail, &settings::UserInfo::email_contact},
    {resources::kContactMail, &settings::UserInfo::mail_contact},
    {resources::kContactPhone, &settings::UserInfo::phone_contact},
    {resources::kRentalEmail, &settings::UserInfo::email_rental},
    {resources::kRentalMail, &settings::UserInfo::mail_rental},
    {resources::kRentalPhone, &settings::UserInfo::phone_rental},
};

class ContactPreferencesPage {
 public:
  INT_PTR operator()(Dialog& page, const DialogMessage& message) {
    switch (message.event) {
      case DialogEvent::InitDialog:
        SetUp(page, static_cast<settings::RegistrationContext*>(message.param));
        return 1;
      case DialogEvent::Command:
        return OnCommand(page, message.id);
      default:
        return pages::CommonPageMessage(page, message, bitmap_);
    }
  }

 private:
  void SetUp(Dialog& page, settings::RegistrationContext* context) {
    if (!pages::StartPage(page, context, bitmap_)) return;
    context_ = context;
    pages::FormatWindowText(&page, resources::kContactCompanyText,
                            {context->dialog_settings.company_name.view()});
    for (const ContactBox& box : kContactBoxes)
      page.SetCheck(box.id, pages::CheckState(context->user_info.*box.flag));
  }

  INT_PTR OnCommand(Dialog& page, int id) {
    switch (id) {
      case resources::kIdOk:
      case resources::kIdcBack:
        Store(page);
        page.End(id);
        return 1;
      case resources::kIdCancel:
        pages::EndPage(page, PageResult::RegisterLater);
        return 1;
      default:
        return 0;
    }
  }

  // Forwards or backwards, the answers reach the data file at once.
  void Store(const Dialog& page) {
    settings::UserInfo& user = context_->user_info;
    for (const ContactBox& box : kContactBoxes) user.*box.flag = page.GetCheck(box.id);
    user.vuvozeri_rental = 0;
    const char* data_file = context_->data_file_path.c_str();
    WriteUserInfo(user, data_file, settings::SourceKind::IniFile);
    settings::FlushFile(data_file);
    // The key is never created: on a machine without it nothing is set, and nothing is said.
    settings::SetApplicationListValue(*context_, "3rdPartyActive",
                                      static_cast<std::uint32_t>(user.vuvozeri_rental));
  }

  pages::SideBitmap bitmap_;
  settings::RegistrationContext* context_ = nullptr;
};

}  // namespace

PageResult RunContactPreferencesPage(Dialog* parent, settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  ContactPreferencesPage page;
  return pages::RunPage(parent, resources::kDialogContactPreferences, std::ref(page), context);
}

}  // namespace userinfo
