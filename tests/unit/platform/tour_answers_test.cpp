// The tour's answers file: what each line becomes, and the lines it refuses.
#include <gtest/gtest.h>

#include "platform/window/tour_answers.h"

namespace {

using platform::TourAction;

TEST(TourAnswersTest, LinesBecomeAnswersPerPageInFileOrder) {
  platform::TourAnswers answers;
  std::string error;
  ASSERT_TRUE(platform::ParseTourAnswers(
      "# comment\r\n\n669 | choose 413 United  States | click 1\r\nmessage|ok\n669 | type 422 | close\n"
      "112 | wait-raised | enter | escape\n115 | picture | wait-file  server back/now | expect 420 404 Not  Found | "
      "click 4\n114 | wait-closed\n",
      answers, error))
      << error;
  ASSERT_EQ(answers.pages.at(669).size(), 2u);
  const auto& first = answers.pages.at(669)[0];
  EXPECT_EQ(first.line, 3);
  ASSERT_EQ(first.actions.size(), 2u);
  EXPECT_EQ(first.actions[0].kind, TourAction::Kind::Choose);
  EXPECT_EQ(first.actions[0].control, 413);
  EXPECT_EQ(first.actions[0].text, "United  States");
  EXPECT_EQ(first.actions[1].kind, TourAction::Kind::Click);
  // Typing nothing is allowed: it gives the edit the focus and no text.
  EXPECT_EQ(answers.pages.at(669)[1].actions[0].kind, TourAction::Kind::Type);
  EXPECT_EQ(answers.pages.at(669)[1].actions[0].text, "");
  EXPECT_EQ(answers.pages.at(platform::kTourMessageBox)[0].actions[0].kind, TourAction::Kind::Ok);
  EXPECT_EQ(answers.pages.at(112)[0].actions.size(), 3u);
  // The file's name is the rest of the action, blanks inside it kept.
  const auto& held = answers.pages.at(115)[0].actions;
  ASSERT_EQ(held.size(), 4u);
  EXPECT_EQ(held[0].kind, TourAction::Kind::Picture);
  EXPECT_EQ(held[1].kind, TourAction::Kind::WaitFile);
  EXPECT_EQ(held[1].text, "server back/now");
  EXPECT_EQ(held[2].kind, TourAction::Kind::Expect);
  EXPECT_EQ(held[2].control, 420);
  EXPECT_EQ(held[2].text, "404 Not  Found");
  EXPECT_EQ(held[3].control, 4);
  EXPECT_EQ(answers.pages.at(114)[0].actions[0].kind, TourAction::Kind::WaitClosed);
}

TEST(TourAnswersTest, AMalformedLineIsNamed) {
  const char* const rows[] = {"dialog | click 1", "0 | click 1", "116 | click", "116 | click 1 now",
                              "116 | choose 413", "116 | press 1", "116 | ok please",
                              "115 | wait-file", "115 | picture 2",
                              "115 | expect 420", "115 | expect x 404", "114 | wait-closed 3"};
  for (const char* row : rows) {
    platform::TourAnswers answers;
    std::string error;
    EXPECT_FALSE(platform::ParseTourAnswers(std::string("# first\n") + row, answers, error)) << row;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
  }
}

}  // namespace
