// New globally unique identifiers in the registry's text form.
#pragma once

#include <string>

namespace platform {

// A random (version 4) identifier from the system's random source, as
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case; empty when the
// random source fails.
[[nodiscard]] std::string NewGuidText();

}  // namespace platform
