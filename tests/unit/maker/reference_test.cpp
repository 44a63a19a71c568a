// The settings reference cannot drift from the code: the program's readers
// run on products that lead them down every path, the profile layer records
// each read of the settings file, and every read must have its row (of the
// right type and size) while every row must be read. The committed page
// docs/product-settings.md must be what the table gives.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "maker/new_product.h"
#include "maker/product_reading.h"
#include "maker/settings_doc.h"
#include "maker/settings_reference.h"
#include "platform/base/ascii_case.h"
#include "tests/support/temp_root.h"

namespace maker_tests {
namespace {

using maker::ValueType;

bool IsNumber(ValueType type) {
  return type != ValueType::Text && type != ValueType::LeadingNumber;
}

std::string Name(std::string_view section, std::string_view key) {
  return platform::FoldCase(section) + "/" + platform::FoldCase(key);
}

class ReferenceTest : public ::testing::Test {
 protected:
  // Reads the product as a run does and checks each read of its settings (or redirect) file.
  void Read(const std::string& settings, const std::string& other_file = {}) {
    testing_support::WorkingDirectory here(root_.path());
    const maker::ProductReading reading = maker::ReadProductAsARunDoes(settings);
    for (const platform::ProfileRead& read : reading.reads) {
      if (read.file != settings && (other_file.empty() || read.file != other_file)) continue;
      SCOPED_TRACE("[" + read.section + "] " + read.key);
      const maker::SettingKey* row = maker::FindSetting(read.section, read.key);
      ASSERT_NE(row, nullptr) << "the program reads a key the reference lacks";
      if (read.kind == platform::ProfileReadKind::Integer) {
        EXPECT_TRUE(IsNumber(row->type)) << "read as an integer, listed as a text";
      } else {
        ASSERT_EQ(read.kind, platform::ProfileReadKind::Text);
        EXPECT_FALSE(IsNumber(row->type)) << "read as a text, listed as a number";
        EXPECT_EQ(static_cast<int>(read.size), row->limit) << "read with another limit than the reference's";
      }
      read_.insert(Name(read.section, read.key));
    }
  }

  testing_support::TempRoot root_;
  std::set<std::string> read_;
};

TEST_F(ReferenceTest, EveryKeyTheReadersReadIsListedAndEveryListedKeyIsRead) {
  // A product as --new-product writes it: every key, an empty modem number.
  testing_support::WriteFile(root_.File("new/vexa32.ini"), maker::NewSettingsFile("Brightwater", "Tide Logger"));
  Read(root_.path() + "/new/vexa32.ini");
  // An older product: its names only in [Register Options], its identification in another file.
  testing_support::WriteFile(root_.File("old/vexa32.ini"),
                             "[Product Identification]\nfile redirect=identity.ini\n"
                             "[Register Options]\nProduct Name=Tide Logger\n"
                             "[Transmission]\nModem Phone Number=1-800-555-0100\n");
  testing_support::WriteFile(root_.File("identity.ini"), "[Product Identification]\ncompany=Brightwater\n");
  Read(root_.path() + "/old/vexa32.ini", root_.path() + "/identity.ini");

  for (const maker::SettingKey& row : maker::SettingsReference()) {
    EXPECT_EQ(read_.count(Name(row.section, row.key)), 1u)
        << "[" << row.section << "] " << row.key << ": the reference lists a key that nothing reads";
  }
}

TEST(SettingsDocTest, TheCommittedPageIsWhatTheReferenceGives) {
  const std::string committed = testing_support::ReadFile(VEXA_SOURCE_DIR "/docs/product-settings.md");
  EXPECT_TRUE(committed == maker::SettingsReferenceMarkdown())
      << "docs/product-settings.md is out of date: cmake --build build --target product_settings_doc";
}

TEST(SettingsReferenceTest, SuggestsTheKeyATypingFaultMeant) {
  EXPECT_EQ(maker::NearestKey("Vexa Client Program Info", "Do Servey"), "Do Survey");
  EXPECT_EQ(maker::NearestKey("Transmission", "ULR"), "URL");
  EXPECT_EQ(maker::NearestKey("bitmap", "colour depth"), "");
  EXPECT_EQ(maker::NearestSection("Transmision"), "Transmission");
  EXPECT_NE(maker::FindSetting(" vexa dialog gui ", "PRODUCT NAME"), nullptr);
}

}  // namespace
}  // namespace maker_tests
