// "Complete at a Later Time": which template, which offers, the reminder box
// and what OK, Back and the close box end the page with.
#include "app/later_page.h"
#include "resources/control_ids.h"
#include "tests/unit/app/app_fixture.h"

namespace app_tests {
namespace {

using pages::PageResult;
using namespace resources;

class LaterPageTest : public AppTest {
 protected:
  PageResult Show() { return app::ShowLaterPage(MainWindow(), &context_); }
  void Prepare(const std::string& settings, bool reminder_run, int override_reminder = 7) {
    WriteSettings(settings);
    context_.settings_path = SettingsPath();
    context_.dialog_settings.product_name = "Editor Pro";
    context_.dialog_settings.company_name = "Acme Software";
    context_.client_program_info.activate_reminder_mode = reminder_run ? 1 : 0;
    context_.client_program_info.override_reminder_mode = override_reminder;
  }
  const platform::PageRecord& Page() const { return player_.Pages().back(); }
  settings::RegistrationContext context_;
};

TEST_F(LaterPageTest, ANormalRunHidesTheReminderAndOkLeavesTheOverrideAlone) {
  Prepare("", false);
  player_.OnPage(kDialogLater).PressEscape().Click(kIdOk);  // Escape is not handled: the page stays
  EXPECT_EQ(Show(), PageResult::Next);
  EXPECT_EQ(Page().template_id, kDialogLater);
  EXPECT_EQ(Page().at_start.title, "Installation of Editor Pro");
  for (int id : {kLaterReminderGroup, kLaterReminderText, kLaterNoReminderBox}) {
    EXPECT_FALSE(Page().at_start[id].visible) << id;
    EXPECT_FALSE(Page().at_start[id].enabled) << id;
  }
  EXPECT_EQ(context_.client_program_info.override_reminder_mode, 7);
}

TEST_F(LaterPageTest, AReminderRunWritesTheBoxEitherWay) {
  for (const bool ticked : {false, true}) {
    SCOPED_TRACE(ticked);
    Prepare("", true);
    auto& script = player_.OnPage(kDialogLater);
    if (ticked) script.Click(kLaterNoReminderBox);
    script.Click(kIdOk);
    EXPECT_EQ(Show(), PageResult::Next);
    for (int id : {kLaterReminderGroup, kLaterReminderText, kLaterNoReminderBox}) {
      EXPECT_TRUE(Page().at_start[id].visible && Page().at_start[id].enabled) << id;
    }
    EXPECT_EQ(context_.client_program_info.override_reminder_mode, ticked ? 1 : 0);
  }
}

TEST_F(LaterPageTest, BackAndTheCloseBoxAndAMissingContext) {
  Prepare("", true);
  player_.OnPage(kDialogLater).Click(kLaterNoReminderBox).Click(kIdcBack);
  EXPECT_EQ(Show(), PageResult::Back);
  player_.OnPage(kDialogLater).CloseWindow();
  EXPECT_EQ(Show(), PageResult::Next);
  // Neither Back nor the close box records the box.
  EXPECT_EQ(context_.client_program_info.override_reminder_mode, 7);
  player_.OnPage(kDialogLater);
  EXPECT_EQ(app::ShowLaterPage(MainWindow(), nullptr), PageResult::Failed);
}

TEST_F(LaterPageTest, OffersWithTheirMarkersReplaced) {
  Prepare(
      "[reminder dialog]\nactivate=1\noffer1_text=#ids_intro_UPDATES#\noffer2_text=\n"
      "offer3_text=#IDS_INTRO_DISCOUNTS#\n",
      false);
  player_.OnPage(kDialogLaterOffers).Click(kIdOk);
  EXPECT_EQ(Show(), PageResult::Next);
  const platform::PageSnapshot& page = Page().at_start;
  EXPECT_EQ(Page().template_id, kDialogLaterOffers);
  EXPECT_EQ(page[kLaterText].text,
            "Please remember to complete this later by selecting Complete Registration from the Start Menu.");
  EXPECT_EQ(page[kBenefitText1].text, "Priority notification of updates of Editor Pro.");
  EXPECT_TRUE(page[kBenefitText1].visible && page[kBenefitText1].enabled);
  EXPECT_FALSE(page[kBenefitText2].visible || page[kBenefitText2].enabled);
  EXPECT_FALSE(page[kBenefitBullet2].visible || page[kBenefitBullet2].enabled);
  EXPECT_TRUE(page[kBenefitBullet1].visible);
  EXPECT_EQ(page[kBenefitText3].text, "Special offers and discounts on other products from Acme Software.");
}

TEST(OfferTextTest, OnlyAWholeMarkerIsReplaced) {
  settings::DialogSettings product;
  product.product_name = "Editor Pro";
  product.company_name = "Acme";
  EXPECT_EQ(app::OfferText("#IDS_INTRO_UPDATES# now", product), "#IDS_INTRO_UPDATES# now");
  EXPECT_EQ(app::OfferText("Free support", product), "Free support");
  EXPECT_EQ(app::OfferText("#Ids_Intro_Discounts#", product), "Special offers and discounts on other products from Acme.");
}

}  // namespace
}  // namespace app_tests
