// The template language of titles and texts, and the three formatting calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pages/format_text.h"
#include "platform/base/last_error.h"
#include "platform/dialog/scripted_player.h"
#include "resources/control_ids.h"

namespace {

struct FormatCase {
  const char* text;
  std::vector<std::string> arguments;
  std::optional<std::string> expected;  // nothing: cannot be formatted
};

std::optional<std::string> Format(const FormatCase& c, std::size_t size = 2048) {
  switch (c.arguments.size()) {
    case 0:
      return pages::FormatMessageText(c.text, {}, size);
    case 1:
      return pages::FormatMessageText(c.text, {c.arguments[0]}, size);
    default:
      return pages::FormatMessageText(c.text, {c.arguments[0], c.arguments[1]}, size);
  }
}

TEST(FormatMessageText, TemplateLanguage) {
  const FormatCase cases[] = {
      {"Registration for %1", {"Sample"}, "Registration for Sample"},
      {"", {"Sample"}, ""},
      {"no inserts at all", {}, "no inserts at all"},
      {"%1, a brand of %2.", {"Vexa", "Home"}, "Vexa, a brand of Home."},
      {"%2 before %1", {"one", "two"}, "two before one"},
      {"%1 and %1", {"x"}, "x and x"},
      {"%1!s! typed", {"x"}, "x typed"},
      {"100%% sure", {}, "100% sure"},
      {"a%nb", {}, "a\r\nb"},
      {"a%tb", {}, "a\tb"},
      {"%. %! % end", {}, ". !  end"},
      {"cut%0 here", {}, "cut"},
      {"%q is the letter", {}, "q is the letter"},
      {"%1 is not %12", {"a", "b"}, std::nullopt},
      {"stray %", {}, std::nullopt},
      {"%", {"x"}, std::nullopt},
      {"%3 missing", {"a", "b"}, std::nullopt},
      {"%1!d!", {"x"}, std::nullopt},
      {"%1!s", {"x"}, std::nullopt},
      {"bytes \xC3\xA9 kept", {}, "bytes \xC3\xA9 kept"},
      // A name that ends the sentence with its own full stop gets no second one.
      {"products from %1.", {"Example Ltd."}, "products from Example Ltd."},
      {"%1, a brand of %2.", {"Example Inc.", "Home Co."}, "Example Inc., a brand of Home Co."},
      {"%1...", {"Ltd."}, "Ltd...."},
      {"%1. Next", {"Ltd"}, "Ltd. Next"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Format(c), c.expected);
  }
}

TEST(FormatMessageText, ResultMustFitTheBuffer) {
  EXPECT_EQ(pages::FormatMessageText("abc", {}, 4), std::optional<std::string>("abc"));
  EXPECT_EQ(pages::FormatMessageText("abcd", {}, 4), std::nullopt);
}

TEST(FormatText, WritesInPlaceAndReportsFailures) {
  char buffer[256];
  std::strcpy(buffer, "Priority notification of updates of %1.");
  EXPECT_EQ(pages::FormatText(buffer, sizeof buffer, buffer, {"Vexa Studio"}), 48);
  EXPECT_STREQ(buffer, "Priority notification of updates of Vexa Studio.");

  std::strcpy(buffer, "50 %");
  EXPECT_EQ(pages::FormatText(buffer, sizeof buffer, buffer, {}), platform::kErrorInvalidParameter);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(platform::GetLastError(), platform::kErrorInvalidParameter);

  char small[8];
  EXPECT_EQ(pages::FormatText(small, sizeof small, "%1", {"longer than eight"}), 122);
  EXPECT_STREQ(small, "");
}

TEST(FormatText256, GivesZeroWhenTheTextDoesNotFit) {
  char buffer[256];
  const std::string long_name(300, 'x');
  EXPECT_EQ(pages::FormatText256(buffer, "Registration for %1", {long_name}), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(pages::FormatText256(buffer, "Registration for %1", {"Sample"}), 23);
  EXPECT_STREQ(buffer, "Registration for Sample");
}

TEST(FormatWindowText, FormatsTitlesAndControlsInPlace) {
  platform::ScriptedPlayer player;
  player.OnPage(resources::kDialogLocation).Inspect([](platform::Dialog& page) {
    pages::FormatWindowText(&page, platform::kDialogItself, {"Sample"});
    EXPECT_EQ(page.GetText(platform::kDialogItself, 256), "Registration for Sample");
    pages::FormatWindowText(&page, resources::kLocationPrivacyNotice, {"Vexa"});
    EXPECT_EQ(page.GetText(resources::kLocationPrivacyNotice, 256).rfind("Vexa is very concerned", 0), 0u);
    // A stray percent sign leaves the text empty; a control the page lacks is left alone.
    page.SetText(resources::kIdOk, "50 %");
    pages::FormatWindowText(&page, resources::kIdOk, {"x"});
    EXPECT_EQ(page.GetText(resources::kIdOk, 256), "");
    pages::FormatWindowText(&page, 4242, {"x"});
    pages::FormatWindowText(nullptr, platform::kDialogItself, {"x"});
    page.End(1);
  });
  EXPECT_EQ(platform::DialogBoxParam(nullptr, resources::kDialogLocation,
                                     [](platform::Dialog&, const platform::DialogMessage&) { return platform::INT_PTR{0}; },
                                     nullptr),
            1);
  EXPECT_TRUE(player.Problems().empty());
}

}  // namespace
