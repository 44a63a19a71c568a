// The closing pages: the thank-you page with its reward and link, the
// browser the link opens (the opener, else the registered command, each with
// the link as one argument and no shell), and the final offer page that
// closes itself.
#include "pages/thank_you_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pages/browser.h"
#include "pages/final_offer_page.h"
#include "platform/dialog/dialog.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/system/system_info.h"
#include "resources/control_ids.h"
#include "tests/support/page_fixture.h"
#include "tests/support/program_recorder.h"
#include "tests/unit/pages/bmp_builder.h"

namespace {

using pages::PageResult;
using testing_support::RecordedArguments;
using testing_support::WriteArgumentRecorder;
using namespace resources;
using Arguments = std::vector<std::string>;

constexpr char kReward[] =
    "[thankyou dialog]\n"
    "activate=1\n"
    "reward title=A Gift\n"
    "reward text 1=<i>Free</i> templates %1\n"
    "reward text 2=Ask \xE9 for them.\n"
    "url text=Get them here\n"
    "url=https://example.com/gift?id=7&x=$(reboot) \"q\"\n";

class ClosingPageTest : public testing_support::PageTest {
 protected:
  void TearDown() override {
    EXPECT_FALSE(testing_support::ChildProcessesRemain()) << "a started program was left as our child";
  }

  void UseOpener(const std::string& program) {
    platform::SystemOverrides overrides = platform::CurrentSystemOverrides();
    overrides.opener = program;
    platform::SetSystemOverrides(overrides);
  }
  // The default value of a key of HKEY_CLASSES_ROOT, as a browser's installer sets it.
  static void SetClassDefault(const char* key_path, std::string_view value) {
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyExA(HKEY_CLASSES_ROOT, key_path, platform::kKeyAllAccess, &key, nullptr),
              platform::kErrorSuccess);
    const std::string text(value);
    EXPECT_EQ(platform::RegSetValueExA(key, nullptr, platform::kRegSz,
                                       reinterpret_cast<const unsigned char*>(text.c_str()),
                                       static_cast<platform::DWORD>(text.size() + 1)),
              platform::kErrorSuccess);
    platform::RegCloseKey(key);
  }
  // A browser registered for ".htm" whose open command is `command` (with
  // BROWSER standing for the recorder's quoted path).
  std::string RegisterBrowser(const std::string& command) {
    const std::string folder = root_.path() + "/Web Browser";
    std::filesystem::create_directories(folder);
    const std::string browser = WriteArgumentRecorder(folder, "browser");
    std::string line = command;
    const std::size_t at = line.find("BROWSER");
    if (at != std::string::npos) line.replace(at, 7, "\"" + browser + "\"");
    SetClassDefault(".htm", "htmlfile");
    SetClassDefault("htmlfile\\shell\\open\\command", line);
    return browser;
  }
  std::string FailingOpener() { return WriteArgumentRecorder(root_.path(), "failing-opener", 3); }
};

// The page follows the channel that completed this run, whatever an earlier
// attempt of the run left in the print result.
TEST_F(ClosingPageTest, TheTemplateFollowsTheChannelThatCompletedTheRegistration) {
  constexpr char kSent[] = "Registration Successful!\n\nYour copy of Planner is now registered!";
  constexpr char kPrinted[] = "Registration Printed Successfully!\n\nBe sure to mail";
  struct Row {
    const char* name;
    const char* transmit_type;
    const char* print_result;
    int template_id;
    const char* first_line;
  };
  const Row rows[] = {
      {"by Internet", "IP", "", kDialogThankYou, kSent},
      {"by modem", "MODEM", "", kDialogThankYou, kSent},
      {"printed", "PRINT", "0 ;successful transmission", kDialogThankYouPrinted, kPrinted},
      {"no printer, then by Internet", "IP", "ENOPRINTER ;no printer was found", kDialogThankYou, kSent},
      {"out of paper, then by modem", "MODEM", "ENOPAPER ;printer out of paper", kDialogThankYou, kSent},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    context_.client_program_info.transmit_type = row.transmit_type;
    context_.client_program_info.print_trans_result = row.print_result;
    player_.OnPage(row.template_id).PressEnter();
    EXPECT_EQ(pages::ShowThankYouPage(nullptr, &context_), PageResult::Next);
    const platform::PageSnapshot& start = player_.Pages().back().at_start;
    EXPECT_EQ(player_.Pages().back().template_id, row.template_id);
    EXPECT_EQ(start.title, "Registration for Planner");
    EXPECT_EQ(start[kThankYouText].text.substr(0, std::strlen(row.first_line)), row.first_line);
    EXPECT_NE(start[kThankYouText].text.find("we hope that you enjoy Planner."), std::string::npos);
  }
  EXPECT_EQ(pages::ShowThankYouPage(nullptr, nullptr), PageResult::Failed);
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(ClosingPageTest, TheRewardShowsOnlyWhenActivated) {
  const int reward[] = {kRewardTitle, kRewardText1, kRewardText2, kRewardLink};
  for (const bool activated : {false, true}) {
    SCOPED_TRACE(activated);
    WriteSettings(activated ? kReward : "[thankyou dialog]\nactivate=0\nreward title=A Gift\n");
    player_.OnPage(kDialogThankYou).PressEnter();
    EXPECT_EQ(pages::ShowThankYouPage(nullptr, &context_), PageResult::Next);
    const platform::PageSnapshot& start = player_.Pages().back().at_start;
    for (const int id : reward) {
      EXPECT_EQ(start[id].visible, activated);
      EXPECT_EQ(start[id].enabled, activated);
    }
    EXPECT_EQ(start[kRewardLink].text_colour, (platform::Colour{0, 0, 128}));
    EXPECT_TRUE(start[kRewardLink].underline);
    if (!activated) continue;
    EXPECT_EQ(start[kRewardTitle].text, "A Gift");
    EXPECT_EQ(start[kRewardText1].text, "<i>Free</i> templates %1") << "shown as written";
    EXPECT_EQ(start[kRewardText2].text, "Ask \xE9 for them.");
    EXPECT_EQ(start[kRewardLink].text, "Get them here");
  }
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(ClosingPageTest, EscapeDoesNothingAndTheCloseBoxCountsAsOk) {
  player_.OnPage(kDialogThankYou).PressEscape().Click(kIdOk);
  player_.OnPage(kDialogThankYou).CloseWindow();
  EXPECT_EQ(pages::ShowThankYouPage(nullptr, &context_), PageResult::Next);
  EXPECT_EQ(pages::ShowThankYouPage(nullptr, &context_), PageResult::Next);
  EXPECT_TRUE(player_.Problems().empty()) << "Escape left the page open for OK";
}

TEST_F(ClosingPageTest, TheLinkOpensTheTargetAndThePageStays) {
  WriteSettings(kReward);
  const std::string opener = WriteArgumentRecorder(root_.path(), "opener");
  UseOpener(opener);
  player_.OnPage(kDialogThankYou).Click(kRewardLink).Click(kIdOk);
  EXPECT_EQ(pages::ShowThankYouPage(nullptr, &context_), PageResult::Next);
  EXPECT_EQ(RecordedArguments(opener), Arguments{"https://example.com/gift?id=7&x=$(reboot) \"q\""});
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(ClosingPageTest, ALinkTheBrowserCannotOpenLeavesThePageAsItWas) {
  WriteSettings(kReward);
  UseOpener(FailingOpener());  // and no browser registered
  player_.OnPage(kDialogThankYou).Click(kRewardLink).Click(kIdOk);
  EXPECT_EQ(pages::ShowThankYouPage(nullptr, &context_), PageResult::Next);
  EXPECT_TRUE(player_.MessageBoxes().empty());
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(ClosingPageTest, WhenTheOpenerFailsTheRegisteredBrowserGetsTheLinkAsOneArgument) {
  const std::string link = "https://example.com/a b\"c\" ;touch " + root_.path() + "/shell-ran";
  struct Row {
    const char* name;
    const char* command;  // BROWSER: the browser's quoted path
    Arguments expected;   // what the browser receives
  };
  const Row rows[] = {
      {"quoted placeholder, options after it dropped",
       "BROWSER -osint -url \"%1\" --after",
       {"-osint", "-url", link}},
      {"bare placeholder", "BROWSER %1 -x", {link}},
      {"no placeholder: the link is appended", "BROWSER --new-window", {"--new-window", link}},
      {"a quoted placeholder wins over an earlier bare one", "BROWSER -a%1 \"%1\"", {"-a%1", link}},
  };
  UseOpener(FailingOpener());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string browser = RegisterBrowser(row.command);
    std::filesystem::remove(browser + ".args");
    EXPECT_GT(pages::LaunchBrowser(link.c_str(), platform::kSwShowNormal), 31);
    EXPECT_EQ(RecordedArguments(browser), row.expected);
  }
  EXPECT_FALSE(std::filesystem::exists(root_.path() + "/shell-ran"));
}

TEST_F(ClosingPageTest, TheBrowserRunsOnlyWhenTheOpenerFailed) {
  const std::string opener = WriteArgumentRecorder(root_.path(), "opener");
  UseOpener(opener);
  const std::string browser = RegisterBrowser("BROWSER \"%1\"");
  EXPECT_GT(pages::LaunchBrowser("https://example.com", platform::kSwShowNormal), 32);
  EXPECT_EQ(RecordedArguments(opener), Arguments{"https://example.com"});
  EXPECT_FALSE(std::filesystem::exists(browser + ".args"));
}

TEST_F(ClosingPageTest, WithoutAUsableRegistrationTheOpenersAnswerStands) {
  UseOpener(FailingOpener());
  // A link that is itself a program: a command of nothing but the placeholder must not run it.
  const std::string link = WriteArgumentRecorder(root_.path(), "link-program");
  struct Row {
    const char* name;
    const char* type;     // null: no ".htm" key
    const char* command;  // null: no command key
    int expected;
  };
  const Row rows[] = {
      {"nothing registered", nullptr, nullptr, static_cast<int>(platform::kSeErrNoAssociation)},
      {"a type without a command", "htmfile", nullptr, static_cast<int>(platform::kSeErrNoAssociation)},
      {"a command of nothing but the placeholder", "webfile", "\"%1\" -x", platform::kErrorFileNotFound},
      {"a browser that is not there", "gonefile", "/nowhere/browser \"%1\"", platform::kErrorFileNotFound},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.type != nullptr) SetClassDefault(".htm", row.type);
    if (row.command != nullptr)
      SetClassDefault((std::string(row.type) + "\\shell\\open\\command").c_str(), row.command);
    EXPECT_EQ(pages::LaunchBrowser(link.c_str(), platform::kSwShowNormal), row.expected);
  }
  EXPECT_FALSE(std::filesystem::exists(link + ".args"));
}

TEST_F(ClosingPageTest, RegistryDefaultsAreReadOnlyWhenTheyAreTexts) {
  SetClassDefault(".htm", "htmlfile");
  SetClassDefault("long", std::string(300, 'x'));
  platform::HKEY key = nullptr;
  ASSERT_EQ(platform::RegCreateKeyExA(HKEY_CLASSES_ROOT, "number", platform::kKeyAllAccess, &key, nullptr),
            0);
  const std::uint32_t one = 1;
  ASSERT_EQ(platform::RegSetValueExA(key, nullptr, platform::kRegDword,
                                     reinterpret_cast<const unsigned char*>(&one), 4),
            0);
  platform::RegCloseKey(key);
  struct Row {
    const char* key;
    bool read;
    const char* output;
  };
  const Row rows[] = {
      {".htm", true, "htmlfile"},
      {".html", false, "before"},
      {"long", false, "before"},
      {"number", false, "before"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    platform::FixedText<260> output("before");
    EXPECT_EQ(pages::QueryRegistryDefault(HKEY_CLASSES_ROOT, row.key, output) == 0, row.read);
    EXPECT_EQ(output, row.output);
  }
}

TEST_F(ClosingPageTest, TheFinalOfferPageClosesItselfOrOnFinish) {
  struct Row {
    const char* name;
    void (*play)(platform::PageScript&);
    PageResult result;
  };
  const Row rows[] = {
      {"left alone", [](platform::PageScript& s) { s.FireTimer(pages::kFinalOfferTimer); },
       PageResult::RegisterLater},
      {"Finish", [](platform::PageScript& s) { s.PressEnter(); }, PageResult::Next},
      {"Escape", [](platform::PageScript& s) { s.PressEscape(); }, PageResult::RegisterLater},
      {"the close box", [](platform::PageScript& s) { s.CloseWindow(); }, PageResult::RegisterLater},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.play(player_.OnPage(kDialogFinalOffer));
    EXPECT_EQ(pages::ShowFinalOfferPage(nullptr, &context_), row.result);
    const platform::PageRecord& page = player_.Pages().back();
    EXPECT_EQ(page.at_start.timers, (std::map<int, unsigned>{{pages::kFinalOfferTimer, 40500u}}));
    EXPECT_EQ(page.at_start.title, "Registration for Planner") << "titled like every page";
  }
  EXPECT_EQ(pages::ShowFinalOfferPage(nullptr, nullptr), PageResult::Failed);
  EXPECT_TRUE(player_.Problems().empty());
}

TEST_F(ClosingPageTest, TheOfferPictureIsCentredWhateverTheSideBitmapSettingsSay) {
  testing_support::WorkingDirectory here(root_.path());
  testing_support::BmpPicture picture;
  picture.bits = 24;
  picture.width = 4;
  picture.height = 2;
  picture.pixels.assign(8, 0xFF0000);
  testing_support::WriteFile(root_.path() + "/offer.bmp", testing_support::BuildBmp(picture));
  for (const char* file : {"offer.bmp", "missing.bmp"}) {
    SCOPED_TRACE(file);
    WriteSettings(
        std::string("[bitmap]\nactivate=1\nhorizontal=LEFT\nvertical=TOP\nfill background=1\nred index=0\n"
                    "[Vexa Client Program Info]\nAOL Bitmap=") +
        file + "\n");
    player_.OnPage(kDialogFinalOffer).Paint().FireTimer(pages::kFinalOfferTimer);
    EXPECT_EQ(pages::ShowFinalOfferPage(nullptr, &context_), PageResult::RegisterLater);
    const platform::Image& canvas = player_.Pages().back().canvases.at(kIdcSideBitmap);
    const int left = (canvas.width - 4) / 2, top = (canvas.height - 2) / 2;
    const bool drawn = std::string(file) == "offer.bmp";
    EXPECT_EQ(canvas.At(left, top) == (platform::Colour{255, 0, 0}), drawn);
    EXPECT_EQ(canvas.At(left + 3, top + 1) == (platform::Colour{255, 0, 0}), drawn);
    EXPECT_NE(canvas.At(0, 0), (platform::Colour{0, 0, 0})) << "no background fill";
  }
  EXPECT_TRUE(player_.Problems().empty());
}

}  // namespace
