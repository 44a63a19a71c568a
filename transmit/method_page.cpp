#include "transmit/method_page.h"

#include "pages/page_frame.h"
#include "platform/base/ascii_case.h"
#include "resources/control_ids.h"
#include "transmit/transmission_state.h"

namespace transmit {
namespace {

using platform::DialogEvent;
using platform::INT_PTR;

void HideAndDisable(platform::Dialog& page, std::initializer_list<int> ids) {
  for (const int id : ids) {
    page.Show(id, false);
    page.Enable(id, false);
  }
}

// False when the page has put the focus itself.
bool SetUp(platform::Dialog& page, const settings::RegistrationContext& context) {
  if (!ModemOffered(context.user_info.country_abbreviation.view())) {
    HideAndDisable(page, {resources::kIdcByModem, resources::kMethodModemGroup, resources::kMethodModemIcon,
                          resources::kMethodModemText});
  }
  if (context.dialog_settings.allow_mail_fax == 0) {
    HideAndDisable(page, {resources::kIdcByPrint, resources::kMethodPrintGroup, resources::kMethodPrintIcon,
                          resources::kMethodPrintText});
  }
  const unsigned last = CurrentTransmissionState().last_method;
  if (last == resources::kIdcByModem && page.IsEnabled(resources::kIdcByModem)) {
    page.SetFocus(resources::kIdcByModem);
    return false;
  }
  if (last == resources::kIdcByInternet) {
    page.SetFocus(resources::kIdcByInternet);
    return false;
  }
  return true;
}

}  // namespace

bool ModemOffered(std::string_view country_abbreviation) {
  return platform::CompareIgnoringCase(country_abbreviation, "USA") == 0 ||
         platform::CompareIgnoringCase(country_abbreviation, "CAN") == 0;
}

pages::PageResult RunMethodPage(platform::Dialog* parent, settings::RegistrationContext* context) {
  pages::SideBitmap bitmap;
  const auto procedure = [&](platform::Dialog& page, const platform::DialogMessage& message) -> INT_PTR {
    switch (message.event) {
      case DialogEvent::InitDialog:
        if (!pages::StartPage(page, context, bitmap)) return 1;
        return SetUp(page, *context) ? 1 : 0;
      case DialogEvent::Command:
        switch (message.id) {
          case resources::kIdcByInternet:
          case resources::kIdcByModem:
          case resources::kIdcByPrint:
            CurrentTransmissionState().last_method = static_cast<unsigned>(message.id);
            page.End(message.id);
            return 1;
          case resources::kIdcBack:
          case resources::kIdOk:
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
  return pages::RunPage(parent, resources::kDialogMethod, procedure, context);
}

}  // namespace transmit
