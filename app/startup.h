// Start-up and the end of a run: start-up fills the run's record from the
// settings file and the data file in a fixed order (later readers overwrite
// earlier values), counts the start, decides whether the wizard runs at all
// (administrator rights, an already registered product, the reminder gate)
// and saves the counters even when the run stops. The end-of-run step
// publishes two flags in the registry for other programs.
#pragma once

#include <string>

#include "platform/base/fixed_text.h"
#include "settings/registration_context.h"

namespace app {

enum class StartDecision { Run = 0, Stop = 1 };

[[nodiscard]] StartDecision StartUp(const char* command_line, settings::RegistrationContext& context);

// Writes "registered activate" and "reminder activate" into the product's key
// under HKEY_LOCAL_MACHINE when that key exists; never creates it.
void EndOfRun(const settings::RegistrationContext& context);

// "SOFTWARE\company\family\product\version\Vexa", empty parts left out; empty
// when the path does not fit the key path's 256 characters.
[[nodiscard]] std::string ProductRegistryKey(const settings::ProductIdentification& identification);

// "%d.%d.%d.%d" of the file's product version; the text is left alone when
// the file has none.
void ProductVersionOfFile(const char* path, platform::FixedText<32>& version);

}  // namespace app
