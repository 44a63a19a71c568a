#include "platform/strings/load_string.h"

#include <cstring>

#include "platform/base/fixed_text.h"
#include "platform/dialog/resource_module.h"

namespace platform {

std::string LoadStringText(UINT id) {
  const char* text = FindStringResource(id);
  return text != nullptr ? std::string(text) : std::string();
}

int LoadStringA(UINT id, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const std::string text = LoadStringText(id);
  const std::size_t length = Utf8CutLength(text, static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace platform
