// The program's own resource module in tests. A test program that links
// vexa::test_program_resources has the module installed for every test, as
// the program installs it at start, so its pages are found by id with nothing
// more to write. `ProgramResources` installs it for one scope where a test
// program does not link that target.
#pragma once

#include "resources/program_resources.h"
#include "tests/support/resource_module_scope.h"

namespace testing_support {

class ProgramResources : public UseResourceModule {
 public:
  ProgramResources() : UseResourceModule(&resources::ProgramResources()) {}
};

}  // namespace testing_support
