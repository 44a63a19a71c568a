// The checker on a maker's product: clean as --new-product writes it and as
// the demo ships, and broken in the ways makers break one, each giving its one
// finding and no other. Settings files that are no settings file end in a
// clear error, never a crash or a hang.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "maker/check_report.h"
#include "maker/new_product.h"
#include "tests/unit/maker/product_fixture.h"

namespace maker_tests {
namespace {

namespace fs = std::filesystem;
using maker::Severity;

TEST_F(ProductTest, ANewProductHasNoErrorsAndWarnsOfWhatTheMakerMustFillIn) {
  // Before the maker's first edits of the fixture: exactly what --new-product wrote.
  fs::remove_all(Folder());
  maker::NewProductOptions options{Folder(), "Brightwater Instruments", "Tide Logger", VEXA_PROGRAM, WIREX_LIBRARY};
  ASSERT_EQ(maker::WriteNewProduct(options), "");
  const maker::CheckReport report = Check();
  EXPECT_EQ(report.Count(Severity::Error), 0) << Listed(report);
  EXPECT_EQ(Problems(report), (std::vector<std::string>{"no-product-number", "privacy-placeholder", "url-default", "modem-no-number"}))
      << Listed(report);
  EXPECT_EQ(report.ExitStatus(), 0);
}

TEST_F(ProductTest, AFilledInProductIsClean) {
  const maker::CheckReport report = Check();
  EXPECT_EQ(Problems(report), std::vector<std::string>{}) << Listed(report);
  ASSERT_NE(FindingOf(report, "countries"), nullptr);
  EXPECT_NE(FindingOf(report, "countries")->message.find("USA, CAN, DEU, FRA, FXX, GBR present"), std::string::npos);
  // Every key of the reference has the value a run uses; the file's own say where.
  const auto value = [&](std::string_view section, std::string_view key) {
    for (const maker::SettingValue& setting : report.values) {
      if (setting.section == section && setting.key == key) return setting;
    }
    return maker::SettingValue{};
  };
  EXPECT_EQ(value("Vexa Dialog GUI", "Product Name").value, "Tide Logger");
  EXPECT_TRUE(value("Vexa Dialog GUI", "Product Name").from_file);
  EXPECT_GT(value("Vexa Dialog GUI", "Product Name").line, 0);
  EXPECT_EQ(value("Vexa Dialog GUI", "questionnaire section name").value, "STAMP");
  EXPECT_EQ(value("Transmission", "baud").value, "2400");
  EXPECT_FALSE(value("Register Options", "Product Name").read);
}

TEST_F(ProductTest, TheDemoProductIsClean) {
  fs::remove_all(Folder());
  fs::create_directories(Folder());
  for (const fs::directory_entry& entry : fs::directory_iterator(VEXA_DEMO_DIR)) {
    fs::copy_file(entry.path(), File(entry.path().filename().string()));
  }
  fs::create_symlink(WIREX_LIBRARY, File("libwirex.so"));
  fs::create_symlink(VEXA_QUESTIONNAIRE_LIBRARY, File("libquestionnaire.so"));
  const maker::CheckReport report = Check();
  EXPECT_EQ(Problems(report), std::vector<std::string>{}) << Listed(report);
}

struct BrokenRow {
  const char* name;
  void (*Break)(ProductTest& test);
  const char* code;
  Severity severity;
  const char* in_message;
};

class BrokenProductTest : public ProductTest, public ::testing::WithParamInterface<BrokenRow> {
 public:
  void Replace(std::string_view name, std::string_view old_text, std::string_view new_text) {
    ProductTest::Replace(name, old_text, new_text);
  }
  [[nodiscard]] std::string In(std::string_view name) const { return File(name); }
};

const BrokenRow kBrokenRows[] = {
    {"MisspeltKey",
     [](ProductTest& t) { static_cast<BrokenProductTest&>(t).Replace("vexa32.ini", "\r\nDo Survey=0", "\r\nDo Servey=1"); },
     "unknown-key", Severity::Warning, "Did you mean \"Do Survey\"?"},
    {"TwoLetterCountryCode",
     [](ProductTest& t) { static_cast<BrokenProductTest&>(t).Replace("cou_sta.ini", "Canada=CAN", "Canada=CA"); },
     "country-code", Severity::Error, "the Canadian form"},
    {"MissingPicture", [](ProductTest& t) { fs::remove(static_cast<BrokenProductTest&>(t).In("side.bmp")); },
     "picture-missing", Severity::Error, "side.bmp"},
    {"ThirtyTwoBitPicture",
     [](ProductTest& t) { testing_support::WriteFile(static_cast<BrokenProductTest&>(t).In("side.bmp"), BitFieldsPicture(140, 366)); },
     "picture-not-drawn", Severity::Error, "32 bits per pixel, compression 3"},
    {"TruncatedPicture",
     [](ProductTest& t) { fs::resize_file(static_cast<BrokenProductTest&>(t).In("side.bmp"), 20000); },
     "picture-truncated", Severity::Error, "holds 20000"},
    {"PrivacyTextInUtf16",
     [](ProductTest& t) {
       testing_support::WriteFile(static_cast<BrokenProductTest&>(t).In("privacy.txt"),
                                  testing_support::Bytes("\xFF\xFEW\0e\0 \0k\0e\0e\0p\0\r\0\n\0"));
     },
     "privacy-encoding", Severity::Error, "3 bytes of the 20"},
    {"LibraryWithoutItsExport",
     [](ProductTest& t) {
       auto& test = static_cast<BrokenProductTest&>(t);
       fs::create_symlink(VEXA_QUESTIONNAIRE_LIBRARY, test.In("libquestionnaire.so"));
       test.Replace("vexa32.ini", "IP post Lib=Wirex.dll", "IP post Lib=questionnaire.dll");
     },
     "library-export", Severity::Error, "has no export WirexTransmit"},
    {"LibraryThatCrashesOnLoad",
     [](ProductTest& t) {
       auto& test = static_cast<BrokenProductTest&>(t);
       fs::create_symlink(CRASHING_LIBRARY, test.In("libacmepost.so"));
       test.Replace("vexa32.ini", "IP post Lib=Wirex.dll", "IP post Lib=AcmePost.dll");
     },
     "library-crashed", Severity::Error, "crashes while it loads"},
};

TEST_P(BrokenProductTest, GivesItsOneFinding) {
  const BrokenRow& row = GetParam();
  row.Break(*this);
  const maker::CheckReport report = Check();
  ASSERT_EQ(Problems(report), std::vector<std::string>{row.code}) << Listed(report);
  const maker::Finding& finding = *FindingOf(report, row.code);
  EXPECT_EQ(finding.severity, row.severity);
  EXPECT_NE((finding.message + " " + finding.fix).find(row.in_message), std::string::npos) << Listed(report);
  EXPECT_FALSE(finding.file.empty());
  EXPECT_EQ(report.ExitStatus(), row.severity == Severity::Error ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, BrokenProductTest, ::testing::ValuesIn(kBrokenRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProductTest, AMisspeltKeyIsNamedAtItsLine) {
  Replace("vexa32.ini", "\r\nDo Survey=0", "\r\nDo Servey=1");
  const maker::CheckReport report = Check();
  const maker::Finding* finding = FindingOf(report, "unknown-key");
  ASSERT_NE(finding, nullptr);
  const std::string text = testing_support::ReadFile(File("vexa32.ini"));
  EXPECT_EQ(finding->line, 1 + std::count(text.begin(), text.begin() + static_cast<long>(text.find("Do Servey")), '\n'));
  EXPECT_EQ(finding->file, File("vexa32.ini"));
}

TEST_F(ProductTest, ValuesThatDoNotParseAsTheirTypeAreShownAsARunTakesThem) {
  Replace("vexa32.ini", "frequency=0", "frequency=abc");
  Replace("vexa32.ini", "limit=0", "limit=40000");
  const maker::CheckReport report = Check();
  EXPECT_EQ(Problems(report), (std::vector<std::string>{"not-a-number", "number-wraps"})) << Listed(report);
  EXPECT_NE(FindingOf(report, "not-a-number")->message.find("takes it as 0"), std::string::npos);
  EXPECT_NE(FindingOf(report, "number-wraps")->message.find("takes it as -25536"), std::string::npos);
}

TEST_F(ProductTest, AReadOnlySystemRootLosesEveryRun) {
  // Root writes anywhere, so the check runs as nobody, in a child of its own.
  fs::permissions(root_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const maker::CheckReport report = Check();
    _exit(Problems(report) == std::vector<std::string>{"data-not-writable"} ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  fs::permissions(root_.path(), fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct BadSettingsRow {
  const char* name;
  void (*Make)(const std::string& path);
  const char* in_message;
};

const BadSettingsRow kBadSettingsRows[] = {
    {"Binary", [](const std::string& path) { testing_support::WriteFile(path, testing_support::Bytes("\x7F" "ELF\2\1\1\0\0\0")); },
     "binary"},
    {"FiftyMegabytes",
     [](const std::string& path) {
       std::ofstream file(path, std::ios::binary);
       const std::string line = "[Vexa Dialog GUI]\nProduct Name=Tide Logger\n";
       for (std::size_t written = 0; written < (50u << 20); written += line.size()) file << line;
     },
     "50 MB"},
    {"Directory", [](const std::string& path) { fs::create_directory(path); }, "is a folder"},
    {"LinkLoop",
     [](const std::string& path) {
       fs::create_symlink(path + ".b", path);
       fs::create_symlink(path, path + ".b");
     },
     "leads in a circle"},
};

class BadSettingsTest : public ProductTest, public ::testing::WithParamInterface<BadSettingsRow> {};

TEST_P(BadSettingsTest, EndsInAClearErrorNamingTheFile) {
  const std::string settings = File("vexa32.ini");
  fs::remove(settings);
  GetParam().Make(settings);
  maker::CheckOptions options;
  options.product_folder = Folder();
  options.settings_file = settings;
  const maker::CheckReport report = maker::CheckProduct(options);
  const maker::Finding* finding = FindingOf(report, "settings-unreadable");
  ASSERT_NE(finding, nullptr) << Listed(report);
  EXPECT_EQ(finding->file, settings);
  EXPECT_NE(finding->message.find(GetParam().in_message), std::string::npos) << finding->message;
  EXPECT_EQ(report.ExitStatus(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, BadSettingsTest, ::testing::ValuesIn(kBadSettingsRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProductTest, WithoutASettingsFileARunCannotStart) {
  fs::remove(File("vexa32.ini"));
  const maker::CheckReport report = Check();
  EXPECT_EQ(Problems(report), std::vector<std::string>{"no-settings-file"});
}

TEST(ReportJsonTest, IsValidJsonWhateverTheValuesHold) {
  maker::CheckReport report;
  report.product_folder = "/opt/a\"b";
  report.Add(Severity::Error, "x", "f\\g", 3, std::string("bad \xFF byte\n\x01", 12), "é ok");
  const std::string json = maker::ReportJson(report);
  EXPECT_NE(json.find(R"("product_folder": "/opt/a\"b")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("message": "bad \ufffd byte\n\u0001")"), std::string::npos) << json;
  EXPECT_NE(json.find("\"fix\": \"\xC3\xA9 ok\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"errors\": 1"), std::string::npos);
}

TEST(NewProductTest, RefusesAFolderThatHoldsFiles) {
  testing_support::TempRoot root;
  testing_support::WriteFile(root.File("product/vexa32.ini"), "[mine]\n");
  maker::NewProductOptions options{root.path() + "/product", "A", "B", VEXA_PROGRAM, WIREX_LIBRARY};
  EXPECT_NE(maker::WriteNewProduct(options).find("not an empty folder"), std::string::npos);
  EXPECT_EQ(testing_support::ReadFile(root.path() + "/product/vexa32.ini"), "[mine]\n");
}

}  // namespace
}  // namespace maker_tests
