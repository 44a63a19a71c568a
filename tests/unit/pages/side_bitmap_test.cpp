// The side picture as a page shows it: settings read, alignment, clipping and
// background fill, played on the scripted backend (panel 505 is 140 x 366 pixels there).
#include <gtest/gtest.h>

#include <string>

#include "pages/side_bitmap.h"
#include "platform/dialog/scripted_player.h"
#include "resources/control_ids.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/temp_root.h"
#include "tests/unit/pages/bmp_builder.h"

namespace {

using platform::Colour;
using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using testing_support::BmpPicture;
using testing_support::TempRoot;
using testing_support::WriteFile;

constexpr int kPanel = resources::kIdcSideBitmap;
constexpr Colour kFace{192, 192, 192};
constexpr Colour kRed{255, 0, 0};

class SideBitmapTest : public ::testing::Test {
 protected:
  // A picture of `width` x `height` in one colour, its columns numbered by
  // palette index where `numbered` is set (column c has colour {c, 0, 0}).
  std::string Picture(int width, int height, bool numbered = false) {
    BmpPicture picture;
    picture.width = width;
    picture.height = height;
    picture.bits = numbered ? 8 : 24;
    if (numbered) {
      for (int c = 0; c < 256; ++c) picture.table.push_back({static_cast<std::uint8_t>(c), 0, 0});
    }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.pixels.push_back(numbered ? static_cast<std::uint32_t>(x) : 0xFF0000u);
    const std::string path = root_.File("side.bmp");
    WriteFile(path, testing_support::BuildBmp(picture));
    return path;
  }

  void Settings(const std::string& section_body) {
    settings_ = root_.File("vexa32.ini");
    WriteFile(settings_, "[bitmap]\n" + section_body);
  }

  // Shows the welcome template with a page that loads and paints the side bitmap.
  const platform::PageRecord& Show() {
    player_.OnPage(resources::kDialogWelcome).Paint().CloseWindow();
    platform::DialogBoxParam(
        nullptr, resources::kDialogWelcome,
        [this](Dialog& page, const DialogMessage& message) -> platform::INT_PTR {
          switch (message.event) {
            case DialogEvent::InitDialog:
              pages::LoadSideBitmap(settings_.c_str(), &page, kPanel, record_);
              loaded_ = record_;
              return 1;
            case DialogEvent::Paint:
              pages::PaintSideBitmap(page, kPanel, record_);
              return 0;
            case DialogEvent::Destroy:
              pages::FreeSideBitmap(record_);
              return 0;
            case DialogEvent::Close:
              page.End(2);
              return 1;
            default:
              return 0;
          }
        },
        nullptr);
    EXPECT_TRUE(player_.Problems().empty());
    return player_.Pages().back();
  }

  // Places a 10 x 10 picture by each row of keywords.
  void ExpectPlacements();

  const platform::Image& Canvas() { return player_.Pages().back().canvases.at(kPanel); }

  TempRoot root_;
  platform::ScriptedPlayer player_;
  std::string settings_;
  pages::SideBitmap record_;
  pages::SideBitmap loaded_;
};

struct Placement {
  const char* horizontal;
  const char* vertical;
  int x, y;  // where a 10 x 10 picture's top-left lands in the 140 x 366 panel
};

void SideBitmapTest::ExpectPlacements() {
  const Placement cases[] = {
      {"CENTERED", "CENTERED", 65, 178}, {"centered", "", 65, 0},  {"MIDDLE", "TOP", 0, 0},
      {"Right", "bottom", 130, 356},     {"LEFT", "BOTTOM", 0, 356}, {"", "", 0, 0},
      {"right", "Centered", 130, 178},   {"R\xC4\xB0GHT", "", 0, 0},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(std::string(c.horizontal) + "/" + c.vertical);
    const std::string picture = Picture(10, 10);
    Settings("activate=1\ndisplay=1\nbitmap file=" + picture + "\nhorizontal=" + c.horizontal +
             "\nvertical=" + c.vertical + "\n");
    Show();
    const platform::Image& canvas = Canvas();
    ASSERT_EQ(canvas.width, 140);
    ASSERT_EQ(canvas.height, 366);
    EXPECT_EQ(canvas.At(c.x, c.y), kRed);
    EXPECT_EQ(canvas.At(c.x + 9, c.y + 9), kRed);
    if (c.x > 0) {
      EXPECT_EQ(canvas.At(c.x - 1, c.y), kFace);
    }
    if (c.x + 10 < 140) {
      EXPECT_EQ(canvas.At(c.x + 10, c.y), kFace);
    }
    if (c.y > 0) {
      EXPECT_EQ(canvas.At(c.x, c.y - 1), kFace);
    }
  }
}

TEST_F(SideBitmapTest, AlignmentKeywordsPlaceThePicture) { ExpectPlacements(); }

// A Qt program runs in the user's locale; the keywords still fold as ASCII.
TEST_F(SideBitmapTest, AlignmentKeywordsFoldAsAsciiUnderATurkishLocale) {
  const testing_support::ScopedLocale turkish(testing_support::kTurkishLocale);
  ASSERT_TRUE(turkish.active());
  ExpectPlacements();
}

TEST_F(SideBitmapTest, WiderPictureIsCentredFromMinusThreeAndClippedBothSides) {
  const std::string picture = Picture(147, 20, true);
  Settings("activate=1\ndisplay=1\nbitmap file=" + picture + "\nhorizontal=CENTERED\n");
  Show();
  const platform::Image& canvas = Canvas();
  // Column c of the picture carries red value c: the panel starts at column 3, ends at 142.
  EXPECT_EQ(canvas.At(0, 0), (Colour{3, 0, 0}));
  EXPECT_EQ(canvas.At(139, 0), (Colour{142, 0, 0}));
  EXPECT_EQ(canvas.At(0, 20), kFace);
}

TEST_F(SideBitmapTest, BackgroundFillUsesTheLowEightBitsOfEachIndex) {
  const std::string picture = Picture(10, 10);
  Settings("activate=1\ndisplay=1\nfill background=1\nred index=256\ngreen index=0\nblue index=0\nbitmap file=" +
           picture + "\n");
  Show();
  EXPECT_EQ(loaded_.red, 0);
  EXPECT_EQ(Canvas().At(100, 300), (Colour{0, 0, 0}));
  EXPECT_EQ(Canvas().At(0, 0), kRed);

  Settings("activate=1\ndisplay=1\nfill background=1\nred index=300\ngreen index=-1\nblue index=7\nbitmap file=" +
           picture + "\n");
  Show();
  EXPECT_EQ(Canvas().At(100, 300), (Colour{44, 255, 7}));
}

TEST_F(SideBitmapTest, DisplayZeroLoadsButDrawsNothing) {
  Settings("activate=1\ndisplay=0\nfill background=1\nbitmap file=" + Picture(10, 10) + "\n");
  Show();
  EXPECT_FALSE(loaded_.bitmap.empty());
  EXPECT_EQ(Canvas().At(0, 0), kFace);
  EXPECT_TRUE(record_.bitmap.empty()) << "the page's destroy releases the picture";
}

TEST_F(SideBitmapTest, ActivateZeroReadsNothing) {
  Settings("activate=0\ndisplay=1\nfill background=1\nbitmap file=" + Picture(10, 10) + "\n");
  Show();
  EXPECT_TRUE(loaded_.bitmap.empty());
  EXPECT_FALSE(loaded_.has_brush);
  EXPECT_EQ(Canvas().At(0, 0), kFace);
}

TEST_F(SideBitmapTest, UnreadableFileDrawsNotEvenTheFill) {
  Settings("activate=1\ndisplay=1\nfill background=1\nred index=255\nbitmap file=" + root_.File("absent.bmp") +
           "\n");
  Show();
  EXPECT_TRUE(loaded_.bitmap.empty());
  EXPECT_EQ(Canvas().At(70, 180), kFace);
}

TEST_F(SideBitmapTest, ShortPixelDataDrawsTheRowsThatAreThere) {
  std::string file = testing_support::BuildBmp([] {
    BmpPicture picture;
    picture.width = 4;
    picture.height = 4;
    picture.bits = 24;
    picture.pixels.assign(16, 0xFF0000u);
    return picture;
  }());
  file.resize(file.size() - 12 * 2);  // the two top rows (12 bytes each) are missing
  for (int i = 0; i < 4; ++i) file[2 + i] = static_cast<char>(file.size() >> (8 * i) & 0xFF);
  const std::string path = root_.File("short.bmp");
  WriteFile(path, file);
  Settings("activate=1\ndisplay=1\nbitmap file=" + path + "\n");
  Show();
  EXPECT_EQ(Canvas().At(0, 0), kFace);
  EXPECT_EQ(Canvas().At(0, 1), kFace);
  EXPECT_EQ(Canvas().At(0, 2), kRed);
  EXPECT_EQ(Canvas().At(3, 3), kRed);
}

TEST(LoadFixedSideBitmap, CentresWithoutFillAndIgnoresTheSection) {
  TempRoot root;
  BmpPicture picture;
  picture.bits = 24;
  picture.pixels.assign(4, 0xFF0000u);
  const std::string path = root.File("offer.bmp");
  WriteFile(path, testing_support::BuildBmp(picture));
  pages::SideBitmap record;
  record.bitmap_file = path;
  pages::LoadFixedSideBitmap(nullptr, kPanel, record);
  EXPECT_EQ(record.activate, 1);
  EXPECT_EQ(record.display, 1);
  EXPECT_EQ(record.fill_background, 0);
  EXPECT_FALSE(record.has_brush);
  EXPECT_EQ(record.horizontal, "CENTERED");
  EXPECT_EQ(record.vertical, "CENTERED");
  EXPECT_FALSE(record.bitmap.empty());
}

}  // namespace
