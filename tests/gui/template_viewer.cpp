// Renders every dialog template offscreen into one PNG per template, filled in
// with the demo product's names and pictures, so the pages can be reviewed at a
// glance. Templates with controls that start hidden get a second picture with
// every control shown, to check that nothing overlaps; templates that show
// texts of the product's files get a third with the longest such texts, to
// check that none is cut.
//
//   template_viewer <output folder> <demo folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dialog/qt/qt_backend.h"
#include "platform/profile/private_profile.h"
#include "resources/program_resources.h"
#include "tests/gui/filled_template.h"

namespace {

using testing_support::Filling;

std::string DemoValue(const std::string& settings, const char* key, const char* fallback) {
  char buffer[128] = {};
  platform::GetPrivateProfileStringA("Vexa Dialog GUI", key, fallback, buffer, sizeof buffer,
                                     settings.c_str());
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output folder> <demo folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path output = std::filesystem::absolute(argv[1]);
  const std::filesystem::path demo = std::filesystem::absolute(argv[2]);
  std::filesystem::create_directories(output);
  // The program runs in its own folder, where the settings name their pictures.
  std::filesystem::current_path(demo);
  platform::QtDialogBackend backend(argc, argv);
  platform::SetResourceModule(&resources::ProgramResources());

  // The demo's own settings when it has them, else a small file naming its side picture.
  std::filesystem::path settings = demo / "vexa32.ini";
  if (!std::filesystem::exists(settings)) {
    settings = output / "viewer.ini";
    std::ofstream(settings)
        << "[Vexa Dialog GUI]\nProduct Name=Vexa Demo Studio\nCompany Name=Vexa Software\n"
           "Brand Name=Vexa Home\n[bitmap]\nactivate=1\ndisplay=1\nbitmap file="
        << (demo / "side.bmp").string() << "\nfill background=1\nred index=255\n"
        << "green index=255\nblue index=255\nvertical=CENTERED\nhorizontal=CENTERED\n";
  }
  const testing_support::ProductNames demo_names{
      DemoValue(settings.string(), "Product Name", "Vexa Demo Studio"),
      DemoValue(settings.string(), "Company Name", "Vexa Software"),
      DemoValue(settings.string(), "Brand Name", "Vexa Home")};
  int failures = 0;
  for (const auto& source : resources::ProgramResources().templates) {
    bool any_hidden = false;
    for (const auto& control : source.controls) any_hidden |= (control.state & platform::kHidden) != 0;
    struct Variant {
      Filling filling;
      const char* suffix;
      bool wanted;
    };
    const Variant variants[] = {{Filling::AsStarted, "", true},
                                {Filling::AllShown, "-all", any_hidden},
                                {Filling::LongTexts, "-long", testing_support::ShowsProductTexts(source)}};
    for (const Variant& variant : variants) {
      if (!variant.wanted) continue;
      const testing_support::FilledTemplate page(
          source.id, variant.filling == Filling::LongTexts ? testing_support::LongestNames() : demo_names,
          settings.string(), (demo / "offer.bmp").string(), variant.filling);
      if (page.Page() == nullptr) {
        ++failures;
        continue;
      }
      platform::PumpEvents();
      const std::string name = std::to_string(source.id) + variant.suffix + ".png";
      if (!platform::SaveDialogPicture(*page.Page(), (output / name).string())) ++failures;
    }
  }
  std::printf("pictures of %zu templates in %s\n", resources::ProgramResources().templates.size(),
              output.string().c_str());
  return failures == 0 ? 0 : 1;
}
