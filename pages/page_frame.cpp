#include "pages/page_frame.h"

#include "pages/format_text.h"
#include "resources/control_ids.h"

namespace pages {

using platform::DialogEvent;

bool StartPage(platform::Dialog& page, const settings::RegistrationContext* context, SideBitmap& bitmap) {
  if (context == nullptr) {
    page.End(-1);
    return false;
  }
  LoadSideBitmap(context->settings_path.c_str(), &page, resources::kIdcSideBitmap, bitmap);
  FormatPageTitle(page, *context);
  return true;
}

void ApplyBackRule(platform::Dialog& page, const PageParams& params) {
  const bool shown = params.show_back != 0;
  page.Show(resources::kIdcBack, shown);
  page.Enable(resources::kIdcBack, shown);
}

void FormatPageTitle(platform::Dialog& page, const settings::RegistrationContext& context) {
  FormatWindowText(&page, platform::kDialogItself, {context.dialog_settings.product_name.view()});
}

platform::INT_PTR CommonPageMessage(platform::Dialog& page, const platform::DialogMessage& message,
                                    SideBitmap& bitmap) {
  switch (message.event) {
    case DialogEvent::Paint:
      PaintSideBitmap(page, resources::kIdcSideBitmap, bitmap);
      return 0;
    case DialogEvent::Destroy:
      FreeSideBitmap(bitmap);
      return 0;
    case DialogEvent::Close:
      page.End(2);
      return 1;
    case DialogEvent::QueryNewPalette:
    case DialogEvent::PaletteChanged:
      return 0;
    case DialogEvent::InitDialog:
    case DialogEvent::Command:
    case DialogEvent::Timer:
      return 0;
  }
  return 0;
}

}  // namespace pages
