#include "server/registration_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_root.h"

namespace {

TEST(RegistrationStoreTest, StoredRegistrationsComeBackUnchangedAcrossOpens) {
  testing_support::TempRoot root;
  const std::string path = root.File("registrations.db");
  receiver::Registration first;
  first.version = "1.0";
  static constexpr char kStampWithNul[] = "[STAMP]\r\nName=O'Brien\r\n\0tail";
  first.stamp = std::string(kStampWithNul, sizeof kStampWithNul - 1);
  // Text that would change a statement built by concatenation is only data here.
  first.entries = {{"Name", "O'Brien"}, {"Note", "x'); DROP TABLE registrations; --"}};
  receiver::Registration second;
  second.version = "2.0";
  second.stamp = "[STAMP]\n";
  {
    std::string error;
    auto store = receiver::RegistrationStore::Open(path, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->Store(first), 1);
    EXPECT_EQ(store->Store(second), 2);
  }
  std::string error;
  auto store = receiver::RegistrationStore::Open(path, error);
  ASSERT_NE(store, nullptr) << error;
  const auto list = store->List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].stamp, first.stamp);
  EXPECT_EQ(list[0].version, "1.0");
  ASSERT_EQ(list[0].entries.size(), 2u);
  EXPECT_EQ(list[0].entries[1].value, first.entries[1].value);
  EXPECT_EQ(list[0].received.size(), 19u);  // "YYYY-MM-DD HH:MM:SS"
  EXPECT_TRUE(list[1].entries.empty());
}

TEST(RegistrationStoreTest, NewDatabaseIsTheOwnersAlone) {
  testing_support::TempRoot root;
  const std::string path = root.File("registrations.db");
  std::string error;
  auto store = receiver::RegistrationStore::Open(path, error);
  ASSERT_NE(store, nullptr) << error;
  receiver::Registration registration;
  registration.version = "1.0";
  registration.stamp = "[STAMP]\n";
  ASSERT_TRUE(store->Store(registration));
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(RegistrationStoreTest, UnopenableDatabaseSaysWhy) {
  std::string error;
  EXPECT_EQ(receiver::RegistrationStore::Open("/nonexistent-dir/x.db", error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
