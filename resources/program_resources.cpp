#include "resources/program_resources.h"

#include "resources/resource_tables.h"

namespace resources {

const platform::ResourceModule& ProgramResources() {
  static const platform::ResourceModule module{DialogTemplates(), StringTable(), Icons()};
  return module;
}

}  // namespace resources
