// The product checker: reads a product's folder exactly as a run would, through
// the program's own readers, and reports what the run would use and what would
// go wrong, without showing a page and without writing anything anywhere.
#pragma once

#include <string>

#include "maker/check_report.h"

namespace maker {

struct CheckOptions {
  std::string product_folder;
  // The settings file a run started from the folder finds; empty when it finds none.
  std::string settings_file;
  // One request to the URL asks whether a receiver answers there.
  bool online = false;
};

[[nodiscard]] CheckReport CheckProduct(const CheckOptions& options);

}  // namespace maker
