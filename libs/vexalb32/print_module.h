// Printing lives in a module of its own, loaded at the first print: the print
// system's client library brings some twenty libraries with it, which every
// start of the program would otherwise load and relocate for a channel most
// runs never use.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vexalb {

// The module's one entry point, by this name, with the C calling convention.
inline constexpr char kPrintModuleEntry[] = "VexalbModulePrintTextFile";
using PrintModuleEntry = std::int32_t (*)(const char* path, std::int32_t timeout_seconds);

// The module's file, found beside this library.
inline constexpr char kPrintModuleName[] = "libvexalb32_print.so";

// Prints through the module: its result code, or VEXALB_ENOPRINTER when the
// module cannot be loaded (printing then is as unavailable as with no printer).
[[nodiscard]] std::int32_t PrintThroughModule(const std::string& path, std::chrono::seconds timeout);

}  // namespace vexalb
