// What a privacy text of a given size and shape costs the privacy page on the
// Qt backend: the file read and the text laid out in the page's edit. Shape 0
// is ordinary lines, 1 one line of sentences, 2 one line without a space; a
// long line should cost what ordinary lines do. The page shows at most 1 MiB;
// the larger sizes show why.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "pages/privacy_page.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/qt/qt_backend.h"
#include "resources/control_ids.h"
#include "resources/program_resources.h"

namespace {

// How the policy's lines run: ordinary lines, all its sentences on one line,
// or one line without a space (the worst case of a line's layout).
enum Shape { kLines = 0, kOneLine = 1, kOneWord = 2 };

std::string PolicyText(std::size_t bytes, Shape shape = kLines) {
  constexpr std::string_view kSentence =
      "We keep what you tell us for the registration of your product only.";
  std::string text;
  while (text.size() < bytes) {
    switch (shape) {
      case kLines:
        text.append(kSentence).append("\r\n");
        break;
      case kOneLine:
        text.append(kSentence).append(" ");
        break;
      case kOneWord:
        text.append("WeKeepWhatYouTellUsForTheRegistrationOfYourProductOnly.");
        break;
    }
  }
  text.resize(bytes);
  return text;
}

// Loads privacy.txt of `range(0)` bytes and shape `range(1)` into the page's
// edit, as the page sets itself up, and lets the page lay it out and paint;
// the text the page keeps is at most 1 MiB.
void LoadIntoQtEdit(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "vexa-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::ofstream("privacy.txt", std::ios::binary)
      << PolicyText(static_cast<std::size_t>(state.range(0)), static_cast<Shape>(state.range(1)));
  platform::Dialog* page = platform::CreateDialogParam(
      nullptr, resources::kDialogPrivacy,
      [](platform::Dialog&, const platform::DialogMessage&) { return platform::INT_PTR{1}; }, nullptr);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pages::LoadPrivacyText(*page, resources::kPrivacyText));
    QApplication::processEvents();
  }
  platform::DestroyDialog(page);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(LoadIntoQtEdit)
    ->ArgNames({"bytes", "shape"})
    ->ArgsProduct({{64 << 10, 256 << 10, 1 << 20, 50 << 20}, {kLines, kOneLine, kOneWord}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same sizes laid out whole, as a page without the limit would: the cost the limit avoids.
void LayOutWholeText(benchmark::State& state) {
  const std::string text = PolicyText(static_cast<std::size_t>(state.range(0)));
  platform::Dialog* page = platform::CreateDialogParam(
      nullptr, resources::kDialogPrivacy,
      [](platform::Dialog&, const platform::DialogMessage&) { return platform::INT_PTR{1}; }, nullptr);
  for (auto _ : state) {
    page->SetText(resources::kPrivacyText, text);
    QApplication::processEvents();
  }
  platform::DestroyDialog(page);
}
BENCHMARK(LayOutWholeText)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Arg(50 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::SetResourceModule(&resources::ProgramResources());
  platform::QtDialogBackend backend(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
