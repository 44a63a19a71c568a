// A look at every read of the profile calls, for the tools that must know what
// the program reads: the product checker reports each value a run would use,
// and its reference test fails when the code reads a key the reference lacks.
// Off unless an observer is set; the program itself never sets one.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/base/win_types.h"

namespace platform {

enum class ProfileReadKind { Text, Integer, KeyNames, SectionNames };

struct ProfileRead {
  ProfileReadKind kind = ProfileReadKind::Text;
  std::string file;           // as the caller named it
  std::string section, key;   // empty for the name lists that lack them
  std::string default_value;  // an integer's default as decimal text
  DWORD size = 0;             // the caller's buffer for a text, terminator included
  std::optional<std::string> value;  // the file's value, blanks trimmed, quotes kept; none when absent
};

using ProfileReadObserver = std::function<void(const ProfileRead&)>;

// Calls `observer` after each GetPrivateProfileStringA and GetPrivateProfileIntA
// call from now on (an empty one stops it) and returns the observer before.
// Set and cleared by the thread that reads.
ProfileReadObserver SetProfileReadObserver(ProfileReadObserver observer);

}  // namespace platform
