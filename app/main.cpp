// vexa-register: the registration wizard. Started by a product's installer,
// the product itself or its menu entry, with the switches "/chained",
// "/nonregonly" and "/reminder" anywhere on its command line. Exit status 0
// after any wizard run, 255 when no settings file is found. A maker's
// --check and --new-product run instead, without a window.
#include <cstdio>
#include <optional>

#include "app/maker_commands.h"
#include "app/program_entry.h"
#include "platform/dialog/qt/qt_backend.h"
#include "platform/window/qt/qt_windows.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status = app::RunMakerCommand(argc, argv)) return *status;
  std::optional<platform::QtDialogBackend> dialogs;
  std::optional<platform::QtWindowBackend> windows;
  return app::WinMain([&] {
    if (!platform::DisplayAvailable()) {
      std::fputs("vexa-register: there is no display to show the wizard on\n", stderr);
      return false;
    }
    dialogs.emplace(argc, argv);
    windows.emplace();
    return true;
  });
}
