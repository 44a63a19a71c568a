// Any bytes run through the four format machines without a read past the
// terminator; every text a machine accepts normalises to the layout the form's
// messages show and is accepted again; the normalisers never write past their output.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "userinfo/format_machines.h"

namespace {

// The text up to the first zero, in a buffer exactly as long as it, so that
// the sanitizer sees any read beyond the terminator.
std::unique_ptr<char[]> ExactText(const std::uint8_t* data, std::size_t size) {
  const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t length = zero == nullptr ? size : static_cast<std::size_t>(zero - data);
  auto text = std::make_unique<char[]>(length + 1);
  std::memcpy(text.get(), data, length);
  text[length] = '\0';
  return text;
}

bool Digits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsZipLayout(std::string_view text) {
  if (text.size() == 5) return Digits(text);
  return text.size() == 10 && Digits(text.substr(0, 5)) && text[5] == '-' && Digits(text.substr(6));
}

bool IsPostalLayout(std::string_view text) {
  auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return text.size() == 7 && letter(text[0]) && digit(text[1]) && letter(text[2]) &&
         text[3] == ' ' && digit(text[4]) && letter(text[5]) && digit(text[6]);
}

bool IsPhoneLayout(std::string_view text) {
  return text.size() == 12 && Digits(text.substr(0, 3)) && text[3] == '-' &&
         Digits(text.substr(4, 3)) && text[7] == '-' && Digits(text.substr(8));
}

// Normalises into an output exactly as large as the longest layout needs.
void CheckNormalised(int (*check)(const char*), void (*format)(const char*, char*, std::size_t),
                     std::size_t longest, bool (*layout)(std::string_view), const char* text) {
  if (check(text) == 0) return;
  auto output = std::make_unique<char[]>(longest + 1);
  format(text, output.get(), longest + 1);
  if (!layout(output.get())) std::abort();
  if (check(output.get()) != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = ExactText(data, size);
  // The e-mail machine has no normaliser: only that it ends on any input counts.
  static_cast<void>(userinfo::IsValidEmailAddress(text.get()));
  CheckNormalised(userinfo::IsValidUsZipCode, userinfo::FormatUsZipCode, 10, IsZipLayout,
                  text.get());
  CheckNormalised(userinfo::IsValidCanadianPostalCode, userinfo::FormatCanadianPostalCode, 7,
                  IsPostalLayout, text.get());
  CheckNormalised(userinfo::IsValidPhoneNumber, userinfo::FormatPhoneNumber, 12, IsPhoneLayout,
                  text.get());

  // Whatever the text, a small output is never overrun and stays terminated.
  const std::size_t small = 1 + (size % 8);
  for (auto* format : {userinfo::FormatUsZipCode, userinfo::FormatCanadianPostalCode,
                       userinfo::FormatPhoneNumber}) {
    auto output = std::make_unique<char[]>(small);
    format(text.get(), output.get(), small);
    if (text[0] != '\0' && output[small - 1] != '\0') std::abort();
  }
  return 0;
}
