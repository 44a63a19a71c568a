// The registry store: keys exist only once created, values keep their type,
// and values written by one handle are seen by the next process.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/profile/profile_store.h"
#include "platform/registry/registry.h"
#include "tests/support/temp_root.h"

namespace {

using namespace platform;
using testing_support::TempRoot;

TEST(Registry, OpenNeverCreatesCreateMakesParents) {
  TempRoot root;
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\KVT\\VEXA\\", 0, kKeyQueryValue, &key),
            kErrorFileNotFound);
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\KVT\\VEXA\\", kKeyAllAccess, &key,
                            &disposition),
            kErrorSuccess);
  EXPECT_EQ(disposition, 1u);
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "software\\kvt\\vexa", kKeyAllAccess, &key,
                            &disposition),
            kErrorSuccess);
  EXPECT_EQ(disposition, 2u);
  RegCloseKey(key);
  for (const char* path : {"SOFTWARE", "SOFTWARE\\KVT", "Software\\Kvt\\Vexa"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, kKeyQueryValue, &key), kErrorSuccess);
    RegCloseKey(key);
  }
  // The other root is a separate store.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "SOFTWARE", 0, kKeyQueryValue, &key),
            kErrorFileNotFound);
}

TEST(Registry, ValuesKeepTypeAndSurviveAFreshProcess) {
  TempRoot root;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Acme\\Vexa", kKeyAllAccess, &key,
                            nullptr),
            kErrorSuccess);
  const char guid[] = "{0F8E8E1A-2B3C-4D5E-8F60-718293A4B5C6}";
  char padded[256] = {};
  std::memcpy(padded, guid, sizeof guid);
  ASSERT_EQ(RegSetValueExA(key, "UserID", kRegSz, reinterpret_cast<unsigned char*>(padded),
                           sizeof padded),
            kErrorSuccess);
  const std::uint32_t one = 1, big = 0xFFFFFFFEu;
  ASSERT_EQ(RegSetValueExA(key, "registered activate", kRegDword,
                           reinterpret_cast<const unsigned char*>(&one), 4),
            kErrorSuccess);
  ASSERT_EQ(RegSetValueExA(key, "big", kRegDword, reinterpret_cast<const unsigned char*>(&big), 4),
            kErrorSuccess);
  ASSERT_EQ(RegSetValueExA(key, nullptr, kRegSz, reinterpret_cast<const unsigned char*>("  lead"), 7),
            kErrorSuccess);
  RegCloseKey(key);
  ForgetCachedProfiles();

  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ACME\\VEXA", 0, kKeyQueryValue, &key),
            kErrorSuccess);
  char text[255];
  DWORD type = 0, size = sizeof text;
  ASSERT_EQ(RegQueryValueExA(key, "userid", &type, reinterpret_cast<unsigned char*>(text), &size),
            kErrorSuccess);
  EXPECT_EQ(type, kRegSz);
  EXPECT_STREQ(text, guid);
  EXPECT_EQ(size, sizeof guid);

  std::uint32_t number = 0;
  size = 4;
  ASSERT_EQ(RegQueryValueExA(key, "big", &type, reinterpret_cast<unsigned char*>(&number), &size),
            kErrorSuccess);
  EXPECT_EQ(type, kRegDword);
  EXPECT_EQ(number, big);

  size = sizeof text;
  ASSERT_EQ(RegQueryValueExA(key, "", &type, reinterpret_cast<unsigned char*>(text), &size),
            kErrorSuccess);
  EXPECT_STREQ(text, "  lead");

  char small[4];
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, "UserID", &type, reinterpret_cast<unsigned char*>(small), &size),
            kErrorMoreData);
  EXPECT_EQ(size, sizeof guid);
  size = sizeof text;
  EXPECT_EQ(RegQueryValueExA(key, "absent", &type, reinterpret_cast<unsigned char*>(text), &size),
            kErrorFileNotFound);
  RegCloseKey(key);
}

TEST(Registry, WritesNeedTheRightAndAnExistingKey) {
  TempRoot root;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", kKeyAllAccess, &key, nullptr),
            kErrorSuccess);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, kKeyQueryValue, &key),
            kErrorSuccess);
  const std::uint32_t one = 1;
  EXPECT_EQ(RegSetValueExA(key, "v", kRegDword, reinterpret_cast<const unsigned char*>(&one), 4),
            kErrorAccessDenied);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, kKeySetValue, &key), kErrorSuccess);
  EXPECT_EQ(RegSetValueExA(key, "v", kRegDword, reinterpret_cast<const unsigned char*>(&one), 3),
            kErrorInvalidParameter);
  RegCloseKey(key);
}

}  // namespace
