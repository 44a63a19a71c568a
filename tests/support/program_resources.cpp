// Linked as an object file, so that this environment is registered in every
// test program that names the target.
#include "tests/support/program_resources.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {
namespace {

class ProgramResourcesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { installed_ = std::make_unique<ProgramResources>(); }
  void TearDown() override { installed_.reset(); }

 private:
  std::unique_ptr<ProgramResources> installed_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ProgramResourcesEnvironment);

}  // namespace
}  // namespace testing_support
