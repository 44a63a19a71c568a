#include "transmit/transmission_windows.h"

#include <string>

#include "pages/format_text.h"
#include "pages/page_frame.h"
#include "platform/dialog/message_box.h"
#include "platform/strings/load_string.h"
#include "resources/control_ids.h"
#include "resources/string_ids.h"

namespace transmit {

using platform::DialogEvent;
using platform::DialogMessage;
using platform::INT_PTR;

platform::Dialog* OpenStatusWindow(platform::Dialog* parent, int template_id,
                                   const settings::RegistrationContext& context, bool& stop) {
  const auto procedure = [&context, &stop](platform::Dialog& window,
                                           const DialogMessage& message) -> INT_PTR {
    switch (message.event) {
      case DialogEvent::InitDialog:
        pages::FormatPageTitle(window, context);
        window.SetText(resources::kStatusText, "");
        window.SetFocus(resources::kStopButton);
        return 0;
      case DialogEvent::Command:
        if (message.id != resources::kStopButton) return 0;
        [[fallthrough]];
      case DialogEvent::Close:
        // The request reaches the library at its next status call.
        stop = true;
        window.Enable(resources::kStopButton, false);
        return 1;
      default:
        return 0;
    }
  };
  return platform::CreateDialogParam(parent, template_id, procedure, nullptr);
}

void CloseStatusWindow(platform::Dialog*& window) {
  platform::DestroyDialog(window);
  window = nullptr;
}

pages::PageResult RunProblemPage(platform::Dialog* parent, int template_id,
                                 settings::RegistrationContext* context, std::string_view status_text) {
  pages::SideBitmap bitmap;
  const std::string text(status_text);
  const auto procedure = [&](platform::Dialog& page, const DialogMessage& message) -> INT_PTR {
    switch (message.event) {
      case DialogEvent::InitDialog:
        if (!pages::StartPage(page, context, bitmap)) return 1;
        if (page.HasControl(resources::kProblemStatusText)) page.SetText(resources::kProblemStatusText, text);
        return 1;
      case DialogEvent::Command:
        switch (message.id) {
          case resources::kIdcRetry:
          case resources::kIdcBack:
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
  return pages::RunPage(parent, template_id, procedure, context);
}

void ShowRegistrationMessage(platform::Dialog* parent, unsigned string_id,
                             const settings::RegistrationContext& context) {
  char caption[256];
  pages::FormatText256(caption, "Registration for %1", {context.dialog_settings.product_name.view()});
  const std::string text = platform::LoadStringText(string_id);
  platform::MessageBoxA(parent, text.c_str(), caption, platform::kMbIconExclamation | platform::kMbOk);
}

void ShowOutOfMemoryMessage(platform::Dialog* parent) {
  const std::string text = platform::LoadStringText(resources::kIdsOutOfMemory);
  const std::string caption = platform::LoadStringText(resources::kIdsModemErrorCaption);
  platform::MessageBoxA(parent, text.c_str(), caption.c_str(),
                        platform::kMbIconExclamation | platform::kMbOk);
}

}  // namespace transmit
