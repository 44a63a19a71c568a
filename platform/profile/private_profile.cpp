#include "platform/profile/private_profile.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/last_error.h"
#include "platform/files/paths.h"
#include "platform/profile/profile_read_log.h"
#include "platform/profile/profile_store.h"
#include "platform/system/system_info.h"

namespace platform {
namespace {

// Copies a value as Windows does: matching quotes around it are dropped when
// the whole value fits, and the copy is cut to size - 1.
DWORD CopyValue(std::string_view value, char* buffer, DWORD size) {
  bool quoted = false;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    quoted = true;
    value.remove_prefix(1);
  }
  std::size_t length = std::min<std::size_t>(value.size(), size - 1);
  if (quoted && length == value.size()) --length;  // the closing quote
  std::memmove(buffer, value.data(), length);  // callers may pass the buffer as the default
  buffer[length] = '\0';
  return static_cast<DWORD>(std::strlen(buffer));
}

// Writes "a\0b\0\0". A list that does not fit with room to spare is cut, ends
// with two zeros and gives size - 2, as Windows answers.
DWORD CopyNameList(const std::vector<std::string_view>& names, char* buffer, DWORD size) {
  std::string list;
  for (const std::string_view name : names) {
    list.append(name.substr(0, name.find('\0')));
    list.push_back('\0');
  }
  if (list.size() + 1 < size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

std::string_view WithoutTrailingSpaces(const char* text) {
  std::string_view view = text == nullptr ? "" : text;
  while (!view.empty() && view.back() == ' ') view.remove_suffix(1);
  return view;
}

// RtlUnicodeStringToInteger with base 0, which Windows reads profile integers with.
UINT ParseProfileInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i + 1 < text.size() && text[i] == '0') {
    switch (text[i + 1]) {
      case 'x': case 'X': base = 16; i += 2; break;
      case 'o': case 'O': base = 8; i += 2; break;
      case 'b': case 'B': base = 2; i += 2; break;
      default: break;
    }
  }
  std::uint32_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else break;
    if (digit >= base) break;
    value = value * base + digit;
  }
  return negative ? 0u - value : value;
}

}  // namespace

std::string ResolveProfilePath(const char* file) {
  if (file == nullptr || *file == '\0') return {};
  if (std::strchr(file, '/') == nullptr) return SystemRoot() + "/" + file;
  return FullPath(file);
}

namespace {

// Calls `read` once: with the file, or with a bare name the root lacks, the
// program folder's file of that name, or with nullptr.
void ReadProfileForReading(const char* file, const std::function<void(const ProfileDocument*)>& read) {
  const std::string path = ResolveProfilePath(file);
  if (path.empty()) {
    read(nullptr);
    return;
  }
  bool loaded = false;
  ReadProfileFile(path, [&](const ProfileDocument* document) {
    if (document == nullptr) return;
    loaded = true;
    read(document);
  });
  if (loaded) return;
  if (std::strchr(file, '/') == nullptr) ReadProfileFile(FullPath(file), read);
  else read(nullptr);
}

ProfileReadObserver& Observer() {
  static ProfileReadObserver observer;
  return observer;
}

// The value read, and in `found` the file's own value when it has the key.
DWORD ReadProfileString(const char* section, const char* key, const char* default_value, char* buffer,
                        DWORD size, const char* file, std::optional<std::string>* found) {
  if (buffer == nullptr || size == 0) return 0;
  DWORD count = 0;
  bool answered = false;
  const auto answer = [&](const ProfileDocument* document) {
    if (section == nullptr || key == nullptr) {
      answered = true;
      if (document == nullptr) {
        buffer[0] = '\0';
        return;
      }
      count = CopyNameList(section == nullptr ? document->SectionNames() : document->KeyNames(section),
                           buffer, size);
      return;
    }
    if (document == nullptr) return;
    if (const auto value = document->Value(section, key)) {
      answered = true;
      if (found != nullptr) *found = std::string(*value);
      count = CopyValue(*value, buffer, size);
    }
  };
  ReadProfileForReading(file, answer);
  if (answered) return count;
  return CopyValue(WithoutTrailingSpaces(default_value), buffer, size);
}

void Report(ProfileRead read, const char* file) {
  read.file = file == nullptr ? "" : file;
  Observer()(read);
}

}  // namespace

ProfileReadObserver SetProfileReadObserver(ProfileReadObserver observer) {
  std::swap(Observer(), observer);
  return observer;
}

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* default_value,
                               char* buffer, DWORD size, const char* file) {
  if (!Observer()) return ReadProfileString(section, key, default_value, buffer, size, file, nullptr);
  ProfileRead read;
  read.kind = section == nullptr ? ProfileReadKind::SectionNames
              : key == nullptr   ? ProfileReadKind::KeyNames
                                 : ProfileReadKind::Text;
  read.section = section == nullptr ? "" : section;
  read.key = key == nullptr ? "" : key;
  read.default_value = default_value == nullptr ? "" : default_value;
  read.size = size;
  const DWORD count = ReadProfileString(section, key, default_value, buffer, size, file, &read.value);
  Report(std::move(read), file);
  return count;
}

UINT GetPrivateProfileIntA(const char* section, const char* key, INT default_value,
                           const char* file) {
  if (section == nullptr || key == nullptr) return static_cast<UINT>(default_value);
  ProfileRead read;
  char buffer[30];
  const DWORD count = ReadProfileString(section, key, "", buffer, sizeof buffer, file,
                                        Observer() ? &read.value : nullptr);
  if (Observer()) {
    read.kind = ProfileReadKind::Integer;
    read.section = section;
    read.key = key;
    read.default_value = std::to_string(default_value);
    Report(std::move(read), file);
  }
  if (count == 0) return static_cast<UINT>(default_value);
  return ParseProfileInteger(buffer);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* file) {
  if (section == nullptr && key == nullptr && value == nullptr) {
    FlushProfileFiles();
    return kFalse;
  }
  if (section == nullptr) {
    SetLastError(kErrorFileNotFound);
    return kFalse;
  }
  const std::string path = ResolveProfilePath(file);
  if (path.empty()) {
    SetLastError(kErrorAccessDenied);
    return kFalse;
  }
  ProfileEdit edit;
  edit.section = section;
  if (key == nullptr) {
    edit.kind = ProfileEdit::Kind::DeleteSection;
  } else {
    edit.key = key;
    if (value == nullptr) {
      edit.kind = ProfileEdit::Kind::DeleteKey;
    } else {
      edit.kind = ProfileEdit::Kind::SetValue;
      edit.value = value;
    }
  }
  const EditOutcome outcome = RecordProfileEdit(path, std::move(edit));
  return outcome == EditOutcome::Failed ? kFalse : kTrue;
}

}  // namespace platform
