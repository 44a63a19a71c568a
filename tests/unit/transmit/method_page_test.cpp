// The method page: which options the customer is offered, where the focus
// starts, and what each button ends the page with.
#include "transmit/method_page.h"

#include "resources/control_ids.h"
#include "tests/unit/transmit/channel_fixture.h"

namespace {

using pages::PageResult;
using namespace resources;

class MethodPageTest : public testing_support::ChannelTest {};

TEST_F(MethodPageTest, ModemOnlyForTheUnitedStatesAndCanadaPrintOnlyWhenMailAndFaxAreAllowed) {
  struct Case {
    const char* country;
    int allow_mail_fax;
    bool modem;
    bool print;
  };
  const Case cases[] = {
      {"USA", 1, true, true},  {"usa", 0, true, false}, {"CaN", 1, true, true},   {"GBR", 1, false, true},
      {"US", 0, false, false}, {"", 1, false, true},    {"USA ", 1, false, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string("\"") + row.country + "\"");
    context_.user_info.country_abbreviation = row.country;
    context_.dialog_settings.allow_mail_fax = row.allow_mail_fax;
    player_.OnPage(kDialogMethod).Click(kIdcByInternet);

    EXPECT_EQ(transmit::RunMethodPage(nullptr, &context_), PageResult::ByInternet);

    const platform::PageSnapshot& page = player_.Pages().back().at_start;
    EXPECT_EQ(page.title, "Registration for Planner");
    for (const int id : {kIdcByModem, kMethodModemGroup, kMethodModemIcon, kMethodModemText}) {
      EXPECT_EQ(page[id].visible, row.modem) << id;
      EXPECT_EQ(page[id].enabled, row.modem) << id;
    }
    for (const int id : {kIdcByPrint, kMethodPrintGroup, kMethodPrintIcon, kMethodPrintText}) {
      EXPECT_EQ(page[id].visible, row.print) << id;
      EXPECT_EQ(page[id].enabled, row.print) << id;
    }
    EXPECT_TRUE(page[kIdcByInternet].visible);
    EXPECT_FALSE(page[kIdOk].visible);
  }
}

TEST_F(MethodPageTest, FocusStartsOnTheMethodLastChosenWhereItIsOffered) {
  struct Case {
    const char* name;
    int press_first;  // 0: the page has not been left by a method yet
    const char* country;
    int focus;
  };
  // The dialog's default focus is its first tab stop, the Internet button.
  const Case cases[] = {
      {"nothing chosen yet", 0, "USA", kIdcByInternet},
      {"Internet", kIdcByInternet, "USA", kIdcByInternet},
      {"modem", kIdcByModem, "CAN", kIdcByModem},
      {"modem, now not offered", kIdcByModem, "GBR", kIdcByInternet},
      {"printed form", kIdcByPrint, "USA", kIdcByInternet},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    transmit::ResetTransmissionState();
    if (row.press_first != 0) {
      context_.user_info.country_abbreviation = "USA";
      player_.OnPage(kDialogMethod).Click(row.press_first);
      EXPECT_EQ(transmit::RunMethodPage(nullptr, &context_), pages::AsPageResult(row.press_first));
      EXPECT_EQ(transmit::CurrentTransmissionState().last_method, static_cast<unsigned>(row.press_first));
    }
    context_.user_info.country_abbreviation = row.country;
    player_.OnPage(kDialogMethod).Click(kIdcBack);
    EXPECT_EQ(transmit::RunMethodPage(nullptr, &context_), PageResult::Back);
    EXPECT_EQ(player_.Pages().back().at_start.focus, row.focus);
  }
}

TEST_F(MethodPageTest, BackRegisterLaterAndTheCloseBoxLeaveTheLastMethodAlone) {
  player_.OnPage(kDialogMethod).Click(kIdcByModem);
  player_.OnPage(kDialogMethod).Click(kIdcBack);
  player_.OnPage(kDialogMethod).Click(kIdCancel);
  player_.OnPage(kDialogMethod).CloseWindow();
  EXPECT_EQ(transmit::RunMethodPage(nullptr, &context_), PageResult::ByModem);
  EXPECT_EQ(transmit::RunMethodPage(nullptr, &context_), PageResult::Back);
  EXPECT_EQ(transmit::RunMethodPage(nullptr, &context_), PageResult::RegisterLater);
  EXPECT_EQ(transmit::RunMethodPage(nullptr, &context_), PageResult::RegisterLater);
  EXPECT_EQ(transmit::CurrentTransmissionState().last_method, static_cast<unsigned>(kIdcByModem));
}

TEST_F(MethodPageTest, WithoutARegistrationThePageEndsAtOnce) {
  player_.OnPage(kDialogMethod);
  EXPECT_EQ(transmit::RunMethodPage(nullptr, nullptr), PageResult::Failed);
  EXPECT_FALSE(player_.Pages().back().set_up);
}

}  // namespace
