// Any template text with up to two inserts: formatting either fails or gives a
// text that fits the buffer, and a text without "%" comes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pages/format_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto formatted = pages::FormatMessageText(text, {"Product", "Company"}, 2048);
  if (formatted && formatted->size() >= 2048) std::abort();
  if (text.find('%') == std::string_view::npos && text.size() < 2048 && formatted != text) std::abort();
  char buffer[256];
  const std::string copy(text);
  const int written = pages::FormatText256(buffer, copy.c_str(), {"x"});
  if (written < 0 || written > 255) std::abort();
  return 0;
}
