// The searches and sorted insertion of drop-down lists.
#include <gtest/gtest.h>

#include "platform/dialog/combo_list.h"

namespace {

platform::ComboList Countries() {
  platform::ComboList list(true);
  for (const char* name : {"Germany", "canada", "United States", "France", "Canada"}) list.Add(name);
  return list;
}

TEST(ComboList, SortedListOrdersIgnoringCaseAndKeepsInsertionOrderOfEquals) {
  const platform::ComboList list = Countries();
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"canada", "Canada", "France", "Germany", "United States"}));
}

TEST(ComboList, UnsortedListAppends) {
  platform::ComboList list;
  EXPECT_EQ(list.Add("b"), 0);
  EXPECT_EQ(list.Add("a"), 1);
}

TEST(ComboList, FindExactIgnoresCaseStartsAfterStartAndWraps) {
  const platform::ComboList list = Countries();
  EXPECT_EQ(list.FindExact(-1, "CANADA"), 0);
  EXPECT_EQ(list.FindExact(0, "canada"), 1);
  EXPECT_EQ(list.FindExact(1, "canada"), 0) << "wraps round to the top";
  EXPECT_EQ(list.FindExact(-1, "Can"), -1) << "a prefix is not an exact match";
  EXPECT_EQ(platform::ComboList().FindExact(-1, "x"), -1);
}

TEST(ComboList, FindPrefixMatchesTheBeginning) {
  const platform::ComboList list = Countries();
  EXPECT_EQ(list.FindPrefix(-1, "ger"), 3);
  EXPECT_EQ(list.FindPrefix(-1, ""), 0);
  EXPECT_EQ(list.FindPrefix(-1, "Germany and more"), -1);
}

TEST(ComboList, SelectionFollowsInsertionsAndRejectsBadIndexes) {
  platform::ComboList list(true);
  list.Add("m");
  EXPECT_EQ(list.Select(0), 0);
  list.Add("a");  // goes before the selected entry
  EXPECT_EQ(list.Selection(), 1);
  EXPECT_EQ(list.Select(5), -1);
  EXPECT_EQ(list.Selection(), -1);
  list.Select(0);
  list.Reset();
  EXPECT_EQ(list.Selection(), -1);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
