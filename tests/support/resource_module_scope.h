// Installs a resource module (null: none) for as long as the object lives, and
// puts back the one that was installed before.
#pragma once

#include "platform/dialog/resource_module.h"

namespace testing_support {

class UseResourceModule {
 public:
  explicit UseResourceModule(const platform::ResourceModule* module)
      : previous_(platform::SetResourceModule(module)) {}
  ~UseResourceModule() { platform::SetResourceModule(previous_); }
  UseResourceModule(const UseResourceModule&) = delete;
  UseResourceModule& operator=(const UseResourceModule&) = delete;

 private:
  const platform::ResourceModule* previous_;
};

}  // namespace testing_support
