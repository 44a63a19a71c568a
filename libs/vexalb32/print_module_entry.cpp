// The print module's entry: the CUPS printing behind a wall no exception crosses.
#include <new>
#include <type_traits>

#include "libs/vexalb32/cups_print.h"
#include "libs/vexalb32/print_module.h"
#include "libs/vexalb32/vexalb32.h"

extern "C" __attribute__((visibility("default"))) std::int32_t VexalbModulePrintTextFile(const char* path,
                                                                                       std::int32_t timeout_seconds) {
  try {
    return vexalb::PrintTextFile(path, std::chrono::seconds(timeout_seconds));
  } catch (const std::bad_alloc&) {
    return VEXALB_EMEMORY;
  } catch (...) {
    return VEXALB_EGENERIC;
  }
}

// The loader calls it through this type.
static_assert(std::is_same_v<decltype(&VexalbModulePrintTextFile), vexalb::PrintModuleEntry>);
