// The product identification, the data-file locations built from it, their
// directories, and the application-list value.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/registry/registry.h"
#include "settings/product_identification.h"
#include "settings/registration_context.h"
#include "tests/support/temp_root.h"

namespace {

using namespace settings;
using testing_support::TempRoot;
using testing_support::WriteFile;

ProductIdentification Acme() {
  ProductIdentification id;
  id.company = "Acme";
  id.family = "Tools";
  id.product = "Editor";
  id.version = "2.0";
  return id;
}

std::string Resolve(const DataFileLocation& location, const ProductIdentification& id) {
  char path[260];
  return ResolveLocation(path, sizeof path, location, id) ? path : "(refused)";
}

TEST(DataFileLocations, PathsForEachLevel) {
  TempRoot root;
  const std::string store = root.path() + "/QHSTORE/SCOPEUSR/SOFTWARE/";
  ProductIdentification no_family = Acme();
  no_family.family = "";
  ProductIdentification unsafe = Acme();
  unsafe.company = "..";
  unsafe.family = "Tools/../../../etc";
  unsafe.product = ".";
  unsafe.version = "100%";
  struct Row {
    const char* name;
    const DataFileLocation& location;
    ProductIdentification id;
    std::string expected;
  } rows[] = {
      {"version_level", kVersionLevel, Acme(), store + "Acme/Tools/Editor/2.0/VEXA.INI"},
      {"product_level", kProductLevel, Acme(), store + "Acme/Tools/Editor/VEXA.INI"},
      {"company_level", kCompanyLevel, Acme(), store + "Acme/VEXA.INI"},
      {"empty_family_leaves_no_level", kVersionLevel, no_family, store + "Acme/Editor/2.0/VEXA.INI"},
      {"empty_identification", kVersionLevel, ProductIdentification{}, store + "VEXA.INI"},
      {"values_cannot_leave_the_store", kVersionLevel, unsafe,
       store + "%2E%2E/Tools%2F..%2F..%2F..%2Fetc/%2E/100%25/VEXA.INI"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Resolve(row.location, row.id), row.expected);
  }
  // Other scopes and a name without extension.
  EXPECT_EQ(Resolve(DataFileLocation{1, 0, 2, 1, "DATA"}, Acme()),
            root.path() + "/QHSTORE/SCOPELOC/SOFTWARE/Acme/DATA.INI");
  EXPECT_EQ(Resolve(DataFileLocation{1, 0, 3, 1, "VEXA.INI"}, Acme()),
            "QHSTORE/SCOPENET/SOFTWARE/Acme/VEXA.INI");
  EXPECT_EQ(Resolve(DataFileLocation{2, 0, 1, 1, "VEXA.INI"}, Acme()), "(refused)");
}

TEST(DataFileLocations, PathThatDoesNotFitIsRefusedNotCut) {
  TempRoot root;
  ProductIdentification id = Acme();
  id.company = std::string(250, 'c');
  EXPECT_EQ(Resolve(kVersionLevel, id), "(refused)");
}

TEST(ProductIdentificationReader, RedirectNamesAnotherFile) {
  TempRoot root;
  const std::string settings_file = root.File("vexa32.ini");
  const std::string other = root.File("ident/product.ini");
  WriteFile(settings_file, "[Product Identification]\ncompany=Wrong\nfile redirect=" + other + "\n");
  WriteFile(other, "[Product Identification]\ncompany=Acme\nfamily=Tools\nproduct=Editor\n"
                   "version=2.0\nproduct identification number=SKU-1\n");
  ProductIdentification id;
  EXPECT_EQ(ReadProductIdentification(settings_file.c_str(), id), 4 + 5 + 6 + 3 + 5);
  EXPECT_EQ(id.company, "Acme");
  EXPECT_EQ(id.product_identification_number, "SKU-1");
}

TEST(DataFilePath, FoundAndCreatedOnlyWithAnIdentification) {
  TempRoot root;
  RegistrationContext context;
  context.settings_path = root.File("vexa32.ini");
  WriteFile(context.settings_path.str(), "[Vexa Dialog GUI]\nProduct Name=X\n");
  char path[260] = "untouched";
  EXPECT_FALSE(FindDataFilePath(context, path, sizeof path));

  WriteFile(context.settings_path.str(),
            "[Product Identification]\ncompany=Acme\nfamily=Tools\nproduct=Editor\nversion=2.0\n");
  ASSERT_TRUE(FindDataFilePath(context, path, sizeof path));
  const std::string expected = root.path() + "/QHSTORE/SCOPEUSR/SOFTWARE/Acme/Tools/Editor/2.0/VEXA.INI";
  EXPECT_EQ(std::string(path), expected);
  struct stat st {};
  EXPECT_EQ(::stat((root.path() + "/QHSTORE/SCOPEUSR/SOFTWARE/Acme/Tools/Editor/2.0").c_str(), &st), 0);
}

TEST(CreateDirectories, ResultsAsTheCallersExpect) {
  TempRoot root;
  // Relative names resolve inside the root, so a wrong creation stays in it.
  struct WorkingDirectory {
    explicit WorkingDirectory(const std::string& path) { std::filesystem::current_path(path); }
    ~WorkingDirectory() { std::filesystem::current_path(previous); }
    std::filesystem::path previous = std::filesystem::current_path();
  } working_directory(root.path());
  WriteFile(root.path() + "/plain", "");
  constexpr int kAnyError = -1;
  struct Row {
    const char* name;
    std::string path;
    int result;
    const char* directory;  // below the root: exists afterwards exactly when the result is 0
  };
  const Row rows[] = {
      {"missing directories", root.path() + "/a/b/c/VEXA.INI", 0, "a/b/c"},
      {"all there already", root.path() + "/a/b/c/VEXA.INI", 0, "a/b/c"},
      {"no file name", root.path() + "/n/", 3, "n"},
      {"empty path", "", 3, nullptr},
      {"a file on the way", root.path() + "/plain/sub/VEXA.INI", kAnyError, "plain/sub"},
      {"bare file name", "VEXA.INI", 3, nullptr},
      {"relative path", "rel/sub/VEXA.INI", 3, "rel"},
      {"relative path from here", "./dot/VEXA.INI", 3, "dot"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int result = CreateDirectoriesForFile(row.path.c_str());
    if (row.result == kAnyError) {
      EXPECT_NE(result, 0);
    } else {
      EXPECT_EQ(result, row.result);
    }
    if (row.directory != nullptr) {
      EXPECT_EQ(std::filesystem::is_directory(root.path() + "/" + row.directory), result == 0);
    }
  }
}

TEST(ApplicationList, ValueIsSetOnlyInAnExistingKey) {
  TempRoot root;
  RegistrationContext context;
  context.product_info.sku = "SKU-1";
  EXPECT_FALSE(SetApplicationListValue(context, "3rdPartyActive", 0));
  platform::HKEY key = nullptr;
  EXPECT_NE(platform::RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                                    "SOFTWARE\\Quintarbel Software\\RAX\\AppList\\SKU-1", 0,
                                    platform::kKeyQueryValue, &key),
            platform::kErrorSuccess);

  ASSERT_EQ(platform::RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                                      "SOFTWARE\\Quintarbel Software\\RAX\\AppList\\SKU-1",
                                      platform::kKeyAllAccess, &key, nullptr),
            platform::kErrorSuccess);
  platform::RegCloseKey(key);
  EXPECT_TRUE(SetApplicationListValue(context, "3rdPartyActive", 7));
  ASSERT_EQ(platform::RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                                    "SOFTWARE\\Quintarbel Software\\RAX\\AppList\\SKU-1", 0,
                                    platform::kKeyQueryValue, &key),
            platform::kErrorSuccess);
  std::uint32_t value = 0;
  platform::DWORD type = 0, size = sizeof value;
  EXPECT_EQ(platform::RegQueryValueExA(key, "3rdPartyActive", &type,
                                       reinterpret_cast<unsigned char*>(&value), &size),
            platform::kErrorSuccess);
  EXPECT_EQ(type, platform::kRegDword);
  EXPECT_EQ(value, 7u);
  platform::RegCloseKey(key);
}

}  // namespace
