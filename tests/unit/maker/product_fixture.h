// A product of a maker for the checker's tests: the folder --new-product
// writes, made clean (a product number, a receiver's address, a privacy text of
// its own) in a private system root, and edited by each test as a maker would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "maker/product_check.h"
#include "tests/support/temp_root.h"

namespace maker_tests {

class ProductTest : public ::testing::Test {
 protected:
  ProductTest();
  ~ProductTest() override;

  [[nodiscard]] const std::string& Folder() const { return folder_; }
  [[nodiscard]] std::string File(std::string_view name) const { return folder_ + "/" + std::string(name); }
  // Replaces the one occurrence of `old_text` in the product's file `name`.
  void Replace(std::string_view name, std::string_view old_text, std::string_view new_text);
  // Checks the folder as vexa-register --check does.
  [[nodiscard]] maker::CheckReport Check(bool online = false) const;

  testing_support::TempRoot root_;

 private:
  std::string folder_;
  platform::SystemOverrides previous_;
};

// "code" of every error and warning, in order.
[[nodiscard]] std::vector<std::string> Problems(const maker::CheckReport& report);
// The report's findings, one a line, for a failure's message.
[[nodiscard]] std::string Listed(const maker::CheckReport& report);
// The first finding of that code, or null.
[[nodiscard]] const maker::Finding* FindingOf(const maker::CheckReport& report, std::string_view code);

// A 32-bit picture with bit fields, as image editors write one.
[[nodiscard]] std::string BitFieldsPicture(int width, int height);

}  // namespace maker_tests
