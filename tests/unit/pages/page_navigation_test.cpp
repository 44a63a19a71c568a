// The page-outcome mapping the driver and the transmission step share.
#include "pages/page_navigation.h"

#include <gtest/gtest.h>

namespace {

using pages::AsPageResult;
using pages::NavigationAction;
using pages::PageResult;

class PageNavigation : public testing::Test {
 protected:
  ~PageNavigation() override { pages::InstallOutcomeMapping(pages::kDriverOutcomes); }
};

TEST_F(PageNavigation, OutcomesMapToActionsUnderEachInstalledMapping) {
  struct Row {
    const char* name;
    pages::OutcomeMapping mapping;
    PageResult code;
    NavigationAction action;
  };
  const Row rows[] = {
      {"driver: failed", pages::kDriverOutcomes, PageResult::Failed, NavigationAction::Error},
      {"driver: register later", pages::kDriverOutcomes, PageResult::RegisterLater, NavigationAction::Cancel},
      {"driver: next", pages::kDriverOutcomes, PageResult::Next, NavigationAction::Forward},
      {"driver: back", pages::kDriverOutcomes, PageResult::Back, NavigationAction::Back},
      {"driver: its stay code", pages::kDriverOutcomes, PageResult::Stay, NavigationAction::Stay},
      {"driver: retry is no code of its own", pages::kDriverOutcomes, PageResult::Retry, NavigationAction::Forward},
      {"step: retry stays", pages::kTransmissionOutcomes, PageResult::Retry, NavigationAction::Stay},
      {"step: the driver's stay code is unknown", pages::kTransmissionOutcomes, PageResult::Stay,
       NavigationAction::Forward},
      {"step: a method button", pages::kTransmissionOutcomes, PageResult::ByModem, NavigationAction::Forward},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pages::InstallOutcomeMapping(row.mapping);
    PageResult other = AsPageResult(0);
    EXPECT_EQ(pages::OutcomeToAction(row.code, &other), row.action);
    const bool mapped = row.code == row.mapping.error || row.code == row.mapping.cancel ||
                        row.code == row.mapping.forward || row.code == row.mapping.back ||
                        row.code == row.mapping.stay;
    EXPECT_EQ(other, mapped ? AsPageResult(0) : row.code) << "an unmapped code is kept as the other code";
  }
}

TEST_F(PageNavigation, WithoutAPlaceAnUnmappedCodeComesBackAsItself) {
  EXPECT_EQ(static_cast<int>(pages::OutcomeToAction(PageResult::ByInternet)), 458);
  // A page that returns 0 then reads as Cancel, as the original exchange did.
  EXPECT_EQ(pages::OutcomeToAction(AsPageResult(0)), NavigationAction::Cancel);
  PageResult other = AsPageResult(0);
  EXPECT_EQ(pages::OutcomeToAction(AsPageResult(0), &other), NavigationAction::Forward);
}

TEST_F(PageNavigation, ActionsMapBackToTheInstalledCodes) {
  pages::InstallOutcomeMapping(pages::kTransmissionOutcomes);
  EXPECT_EQ(pages::ActionToOutcome(NavigationAction::Stay), PageResult::Retry);
  EXPECT_EQ(pages::ActionToOutcome(NavigationAction::Back), PageResult::Back);
  EXPECT_EQ(pages::ActionToOutcome(NavigationAction::Error), PageResult::Failed);
  EXPECT_EQ(pages::ActionToOutcome(static_cast<NavigationAction>(419)), PageResult::ByPrint);
}

TEST_F(PageNavigation, IndexMovesOneStepAndLeavesTheRangeAtEitherEnd) {
  struct Row {
    const char* name;
    NavigationAction action;
    int index_before;
    bool in_range;
    int index_after;
  };
  const Row rows[] = {
      {"forward from the start", NavigationAction::Forward, 0, true, 1},
      {"forward inside", NavigationAction::Forward, 5, true, 6},
      {"forward past the last", NavigationAction::Forward, 9, false, 10},
      {"back inside", NavigationAction::Back, 2, true, 1},
      {"back from the first", NavigationAction::Back, 1, false, 0},
      {"stay", NavigationAction::Stay, 4, true, 4},
      {"another action stays", static_cast<NavigationAction>(458), 4, true, 4},
      {"cancel stops and keeps the index", NavigationAction::Cancel, 3, false, 3},
      {"error stops and keeps the index", NavigationAction::Error, 3, false, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int index = row.index_before;
    EXPECT_EQ(pages::StepIndex(row.action, 9, index), row.in_range);
    EXPECT_EQ(index, row.index_after);
  }
}

TEST_F(PageNavigation, NormalisingPutsAnOutOfRangeIndexBeforeTheNextStep) {
  int index = 42;
  pages::NormaliseIndex(NavigationAction::Forward, 3, index);
  EXPECT_EQ(index, 0);
  pages::NormaliseIndex(NavigationAction::Back, 3, index);
  EXPECT_EQ(index, 4);
  index = 2;
  pages::NormaliseIndex(NavigationAction::Back, 3, index);
  EXPECT_EQ(index, 2);
}

}  // namespace
