#include "pages/final_offer_page.h"

#include <functional>

#include "pages/format_text.h"
#include "pages/page_frame.h"
#include "resources/control_ids.h"
#include "settings/profile_fields.h"
#include "settings/program_records.h"

namespace pages {
namespace {

using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using platform::INT_PTR;

class FinalOfferPage {
 public:
  INT_PTR operator()(Dialog& page, const DialogMessage& message) {
    switch (message.event) {
      case DialogEvent::InitDialog:
        SetUp(page, static_cast<const settings::RegistrationContext*>(message.param));
        return 1;
      case DialogEvent::Timer:
        if (message.id == kFinalOfferTimer) EndPage(page, PageResult::RegisterLater);
        return 1;
      case DialogEvent::Command:
        switch (message.id) {
          case resources::kIdOk:
          case resources::kIdCancel:
          case resources::kIdcBack:
            page.End(message.id);
            return 1;
          default:
            return 0;
        }
      case DialogEvent::Destroy:
        page.KillTimer(kFinalOfferTimer);
        return CommonPageMessage(page, message, bitmap_);
      default:
        return CommonPageMessage(page, message, bitmap_);
    }
  }

 private:
  void SetUp(Dialog& page, const settings::RegistrationContext* context) {
    page.SetTimer(kFinalOfferTimer, kFinalOfferMilliseconds);
    if (context == nullptr) {
      EndPage(page, PageResult::Failed);
      return;
    }
    // The offer's own picture, centred without fill, whatever section "bitmap" says.
    // The title names the product as every page's does: an empty one would
    // show the program file's name in the window's frame.
    FormatWindowText(&page, platform::kDialogItself, {context->dialog_settings.product_name.view()});
    ReadFinalOfferPicture(context->settings_path.c_str(), bitmap_.bitmap_file);
    LoadFixedSideBitmap(&page, resources::kIdcSideBitmap, bitmap_);
  }

  SideBitmap bitmap_;
};

}  // namespace

void ReadFinalOfferPicture(const char* settings_path, platform::FixedText<260>& bitmap_file) {
  settings::ReadText(settings::kClientProgramSection, "AOL Bitmap", "", bitmap_file, settings_path);
}

PageResult ShowFinalOfferPage(Dialog* parent, settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  FinalOfferPage page;
  return RunPage(parent, resources::kDialogFinalOffer, std::ref(page), context);
}

}  // namespace pages
