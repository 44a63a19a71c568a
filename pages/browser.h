// Opening a web link in the user's browser: the desktop's opener first, then
// the command registered for ".htm" files, each started without a shell with
// the link as one argument. What the link says is the product's business.
#pragma once

#include "platform/base/fixed_text.h"
#include "platform/base/win_types.h"
#include "platform/registry/registry.h"

namespace pages {

// The default value of `sub_key` under `root`, at most 259 characters. 0 when
// the key was opened and a text value read; otherwise the platform's error,
// with `output` unchanged (also for a value too long or not a text).
platform::LONG QueryRegistryDefault(platform::HKEY root, const char* sub_key,
                                    platform::FixedText<260>& output);

// Returns ShellExecuteA's value (above 32: opened), or, when that failed and a
// browser command is registered, WinExec's value for it (above 31: started).
int LaunchBrowser(const char* link_target, int show_command);

}  // namespace pages
