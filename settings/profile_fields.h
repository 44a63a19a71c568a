// Reading and writing one record member through the profile calls. Text members
// get the profile's cut to their width and stay valid UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/base/fixed_text.h"
#include "platform/profile/private_profile.h"

namespace settings {

// Reads into `member` with `default_value` (which may be the member itself) and
// returns the count the profile call reported.
template <std::size_t N>
platform::DWORD ReadText(const char* section, const char* key, std::string_view default_value,
                         platform::FixedText<N>& member, const char* file) {
  const std::string fallback(default_value);
  const platform::DWORD count =
      platform::GetPrivateProfileStringA(section, key, fallback.c_str(), member.data(), N, file);
  member.Settle();
  return count;
}

template <typename Integer>
void ReadInteger(const char* section, const char* key, int default_value, Integer& member,
                 const char* file) {
  // Narrow members wrap as the original 16-bit fields do: 40000 reads as -25536.
  member = static_cast<Integer>(
      static_cast<std::int32_t>(platform::GetPrivateProfileIntA(section, key, default_value, file)));
}

inline void WriteText(const char* section, const char* key, std::string_view value,
                      const char* file) {
  const std::string text(value);
  platform::WritePrivateProfileStringA(section, key, text.c_str(), file);
}

inline void WriteInteger(const char* section, const char* key, long value, const char* file) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  platform::WritePrivateProfileStringA(section, key, text, file);
}

// Writes the file's cached copy to disk (the profile call with only a file name).
inline void FlushFile(const char* file) {
  platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
}

}  // namespace settings
