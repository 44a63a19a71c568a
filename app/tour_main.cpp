// vexa-register-tour: the program, walked offscreen. It runs the wizard from
// the folder it sits in, exactly as vexa-register beside it does, while the
// answers file says what the user does on each page, and saves a picture of
// every page and message box it passes into the picture folder.
//
//   vexa-register-tour ANSWERS PICTURE-FOLDER [-- SWITCH...]
//
// The switches after "--" are the program's arguments ("/reminder", ...).
// Exit status: the program's, or 1 when a page showed without an answer or an
// answer could not be played, 2 for a wrong call.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/program_entry.h"
#include "platform/dialog/qt/qt_backend.h"
#include "platform/files/paths.h"
#include "platform/system/system_info.h"
#include "platform/window/qt/qt_tour.h"
#include "platform/window/qt/qt_windows.h"

namespace {

int Usage() {
  std::fputs("usage: vexa-register-tour ANSWERS PICTURE-FOLDER [-- SWITCH...]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (argc > 3 && std::string(argv[3]) != "--")) return Usage();
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vexa-register-tour: cannot read %s\n", argv[1]);
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  platform::TourAnswers answers;
  std::string error;
  if (!platform::ParseTourAnswers(text.str(), answers, error)) {
    std::fprintf(stderr, "vexa-register-tour: %s: %s\n", argv[1], error.c_str());
    return 2;
  }
  // Relative names are the caller's; the program moves to its own folder.
  const std::string pictures = platform::FullPath(argv[2]);
  for (auto& [page, queue] : answers.pages) {
    for (platform::TourAnswer& answer : queue) {
      for (platform::TourAction& action : answer.actions) {
        if (action.kind == platform::TourAction::Kind::WaitFile) action.text = platform::FullPath(action.text);
      }
    }
  }

  // The program sees the switches, never the tour's arguments.
  std::string arguments;
  for (int i = 4; i < argc; ++i) arguments.append(arguments.empty() ? "" : " ").append(argv[i]);
  platform::SystemOverrides overrides = platform::CurrentSystemOverrides();
  overrides.arguments = arguments;
  platform::SetSystemOverrides(overrides);

  // Offscreen unless the caller chose a platform.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::optional<platform::QtDialogBackend> dialogs;
  std::optional<platform::QtWindowBackend> windows;
  std::optional<platform::QtTour> tour;
  const int exit_code = app::WinMain([&] {
    dialogs.emplace(argc, argv);
    windows.emplace();
    tour.emplace(std::move(answers), pictures, *windows);
    return true;
  });
  if (!tour) return exit_code;
  const platform::TourReport report = tour->Report();
  for (const std::string& unused : report.unused) std::fprintf(stderr, "tour: not used: %s\n", unused.c_str());
  for (const std::string& problem : report.problems) std::fprintf(stderr, "tour: %s\n", problem.c_str());
  std::printf("tour: %d pictures in %s\n", report.pictures, pictures.c_str());
  return report.problems.empty() ? exit_code : 1;
}
