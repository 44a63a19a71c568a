// Any answers file: parsing never fails badly, and what it accepts names only
// pages and lines that stand in the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/window/tour_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::TourAnswers answers;
  std::string error;
  if (!platform::ParseTourAnswers(text, answers, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (const auto& [page, visits] : answers.pages) {
    if (page < 0) std::abort();
    for (const platform::TourAnswer& visit : visits) {
      if (visit.line < 1 || visit.line > lines) std::abort();
    }
  }
  return 0;
}
