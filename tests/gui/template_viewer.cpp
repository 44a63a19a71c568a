// Renders every dialog template offscreen into one PNG per template, filled in
// with the demo product's name and pictures, so the pages can be reviewed at a
// glance. Templates with controls that start hidden get a second picture with
// every control shown, to check that nothing overlaps.
//
//   template_viewer <output folder> <demo folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "pages/format_text.h"
#include "pages/page_frame.h"
#include "platform/dialog/qt/qt_backend.h"
#include "platform/profile/private_profile.h"
#include "resources/control_ids.h"
#include "resources/program_resources.h"

namespace {

struct ViewerState {
  settings::RegistrationContext context;
  std::string offer_picture;
  bool show_all = false;
  pages::SideBitmap bitmap;
};

platform::INT_PTR ViewerProc(ViewerState* current, platform::Dialog& page, const platform::DialogMessage& message) {
  if (message.event == platform::DialogEvent::InitDialog) {
    const auto& source = page.Template();
    const auto& names = current->context.dialog_settings;
    if (source.id == resources::kDialogFinalOffer) {
      current->bitmap.bitmap_file = current->offer_picture;
      pages::LoadFixedSideBitmap(&page, resources::kIdcSideBitmap, current->bitmap);
    } else {
      pages::StartPage(page, &current->context, current->bitmap);
    }
    for (const auto& control : source.controls) {
      if (control.id == platform::kNoId) continue;
      // Texts that name the company take its name; the others the product's.
      const bool company = control.id == resources::kLocationPrivacyNotice || control.id == resources::kPrivacyGroup ||
                           (source.id == resources::kDialogContactPreferences && control.id == resources::kContactCompanyText) ||
                           control.id == resources::kWelcomeGreeting;
      pages::FormatWindowText(&page, control.id,
                              {company ? names.company_name.view() : names.product_name.view(), names.brand_name.view()});
      if (current->show_all) {
        page.Show(control.id, true);
        page.Enable(control.id, true);
        if (control.kind == platform::ControlKind::Text && page.GetText(control.id, 2).empty()) {
          page.SetText(control.id, "Sample text of control " + std::to_string(control.id));
        }
      }
    }
    if (page.HasControl(resources::kPrivacyText)) {
      page.SetText(resources::kPrivacyText,
                   "Your privacy matters to us.\r\n\r\nWe use the details you give only to register your "
                   "product and, where you allow it, to tell you about updates and offers.");
    }
    return 1;
  }
  return pages::CommonPageMessage(page, message, current->bitmap);
}

std::string DemoValue(const std::string& settings, const char* key, const char* fallback) {
  char buffer[128] = {};
  platform::GetPrivateProfileStringA("Vexa Dialog GUI", key, fallback, buffer, sizeof buffer, settings.c_str());
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output folder> <demo folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path output = argv[1];
  const std::filesystem::path demo = std::filesystem::absolute(argv[2]);
  std::filesystem::create_directories(output);
  platform::QtDialogBackend backend(argc, argv);
  platform::SetResourceModule(&resources::ProgramResources());

  // The demo's own settings when it has them, else a small file naming its side picture.
  std::filesystem::path settings = demo / "vexa32.ini";
  if (!std::filesystem::exists(settings)) {
    settings = output / "viewer.ini";
    std::ofstream(settings) << "[Vexa Dialog GUI]\nProduct Name=Vexa Demo Studio\nCompany Name=Vexa Software\n"
                               "Brand Name=Vexa Home\n[bitmap]\nactivate=1\ndisplay=1\nbitmap file="
                            << (demo / "side.bmp").string() << "\nfill background=1\nred index=255\n"
                            << "green index=255\nblue index=255\nvertical=CENTERED\nhorizontal=CENTERED\n";
  }
  int failures = 0;
  for (const auto& source : resources::ProgramResources().templates) {
    bool any_hidden = false;
    for (const auto& control : source.controls) any_hidden |= (control.state & platform::kHidden) != 0;
    for (const bool show_all : {false, true}) {
      if (show_all && !any_hidden) continue;
      ViewerState state;
      state.context.settings_path = settings.string();
      state.context.dialog_settings.product_name = DemoValue(settings.string(), "Product Name", "Vexa Demo Studio");
      state.context.dialog_settings.company_name = DemoValue(settings.string(), "Company Name", "Vexa Software");
      state.context.dialog_settings.brand_name = DemoValue(settings.string(), "Brand Name", "Vexa Home");
      state.offer_picture = (demo / "offer.bmp").string();
      state.show_all = show_all;
      platform::Dialog* page = platform::CreateDialogParam(
          nullptr, source.id,
          [&state](platform::Dialog& dialog, const platform::DialogMessage& message) {
            return ViewerProc(&state, dialog, message);
          },
          nullptr);
      if (page == nullptr) {
        ++failures;
        continue;
      }
      platform::PumpEvents();
      const std::string name = std::to_string(source.id) + (show_all ? "-all" : "") + ".png";
      if (!platform::SaveDialogPicture(*page, (output / name).string())) ++failures;
      platform::DestroyDialog(page);
    }
  }
  std::printf("pictures of %zu templates in %s\n", resources::ProgramResources().templates.size(),
              output.string().c_str());
  return failures == 0 ? 0 : 1;
}
