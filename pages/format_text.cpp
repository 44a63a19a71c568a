#include "pages/format_text.h"

#include <cstring>

#include "platform/base/last_error.h"

namespace pages {

namespace {

constexpr std::size_t kWindowTextBuffer = 2048;
constexpr platform::LONG kErrorInsufficientBuffer = 122;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::string> FormatMessageText(std::string_view text, FormatArguments arguments,
                                             std::size_t buffer_size) {
  std::string out;
  const std::string_view* args = arguments.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (++i == text.size()) return std::nullopt;  // a stray "%" at the end
    const char c = text[i];
    if (c == '0') break;
    if (IsDigit(c)) {
      int number = c - '0';
      if (i + 1 < text.size() && IsDigit(text[i + 1])) number = number * 10 + (text[++i] - '0');
      // An optional printf type between "!" marks; only texts are passed.
      if (i + 1 < text.size() && text[i + 1] == '!') {
        const std::size_t close = text.find('!', i + 2);
        if (close == std::string_view::npos || text.substr(i + 2, close - i - 2) != "s") return std::nullopt;
        i = close;
      }
      if (number > static_cast<int>(arguments.size())) return std::nullopt;
      out.append(args[number - 1]);
      // A sentence that ends with a name ending in a full stop ("Example Ltd.") takes no second one.
      const bool ends_sentence = i + 1 < text.size() && text[i + 1] == '.' &&
                                 (i + 2 == text.size() || text[i + 2] != '.');
      if (ends_sentence && !args[number - 1].empty() && args[number - 1].back() == '.') ++i;
      continue;
    }
    switch (c) {
      case 'n':
        out.append("\r\n");
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      default:
        out.push_back(c);  // "%%", "%.", "%!", "% " and any other: the character itself
        break;
    }
  }
  if (out.size() + 1 > buffer_size) return std::nullopt;
  return out;
}

void FormatWindowText(platform::Dialog* page, int id, FormatArguments arguments) {
  if (page == nullptr || (id != platform::kDialogItself && !page->HasControl(id))) return;
  const std::string text = page->GetText(id, kWindowTextBuffer);
  const std::optional<std::string> formatted = FormatMessageText(text, arguments, kWindowTextBuffer);
  page->SetText(id, formatted.value_or(std::string()));
}

int FormatText(char* output, std::size_t size, const char* text, FormatArguments arguments) {
  if (output == nullptr || size == 0 || text == nullptr) {
    platform::SetLastError(platform::kErrorInvalidParameter);
    return platform::kErrorInvalidParameter;
  }
  const std::optional<std::string> formatted = FormatMessageText(text, arguments, size);
  if (!formatted) {
    // A template that fails without any size limit is malformed; otherwise the buffer was too small.
    const bool malformed = !FormatMessageText(text, arguments, static_cast<std::size_t>(-1));
    const platform::LONG error = malformed ? platform::kErrorInvalidParameter : kErrorInsufficientBuffer;
    output[0] = '\0';
    platform::SetLastError(error);
    return error;
  }
  std::memcpy(output, formatted->c_str(), formatted->size() + 1);
  return static_cast<int>(formatted->size());
}

int FormatText256(char* output, const char* text, FormatArguments arguments) {
  constexpr std::size_t kSize = 256;
  if (output == nullptr || text == nullptr) return 0;
  const std::optional<std::string> formatted = FormatMessageText(text, arguments, kSize);
  if (!formatted) {
    output[0] = '\0';
    return 0;
  }
  std::memcpy(output, formatted->c_str(), formatted->size() + 1);
  return static_cast<int>(formatted->size());
}

}  // namespace pages
