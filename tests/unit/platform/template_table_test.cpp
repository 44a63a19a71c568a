// The dialog templates and the string table as data: every page the program
// shows is there, with controls inside the page, addressable ids unique, and
// no two controls covering each other except inside group boxes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/strings/load_string.h"
#include "resources/control_ids.h"
#include "resources/dialog_template.h"
#include "resources/icons.h"
#include "resources/string_ids.h"

namespace {

using resources::ControlKind;
using resources::ControlTemplate;

TEST(DialogTemplates, EveryDialogOfTheProgramIsThere) {
  const int ids[] = {103, 104, 105, 106, 109, 111, 112, 113, 114, 115, 116, 120, 127, 621, 625, 645, 646,
                     647, 649, 653, 656, 657, 659, 660, 661, 662, 666, 667, 668, 669, 670, 671, 672, 673};
  std::set<int> seen;
  for (const auto& dialog : resources::DialogTemplates()) EXPECT_TRUE(seen.insert(dialog.id).second) << dialog.id;
  EXPECT_EQ(seen, std::set<int>(std::begin(ids), std::end(ids)));
}

bool Overlap(const ControlTemplate& a, const ControlTemplate& b) {
  // A drop-down list covers one line when closed.
  const int a_height = a.kind == ControlKind::ComboBox ? 12 : a.height;
  const int b_height = b.kind == ControlKind::ComboBox ? 12 : b.height;
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b_height && b.y < a.y + a_height;
}

TEST(DialogTemplates, ControlsFitAndDoNotCoverEachOther) {
  for (const auto& dialog : resources::DialogTemplates()) {
    SCOPED_TRACE(dialog.id);
    std::set<int> ids;
    for (const ControlTemplate& control : dialog.controls) {
      if (control.id != resources::kNoId) {
        EXPECT_TRUE(ids.insert(control.id).second) << "id " << control.id;
      }
      EXPECT_GE(control.x, 0);
      EXPECT_GE(control.y, 0);
      EXPECT_LE(control.x + control.width, dialog.width) << control.text;
      const int height = control.kind == ControlKind::ComboBox ? 12 : control.height;
      EXPECT_LE(control.y + height, dialog.height) << control.text;
    }
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
      for (std::size_t j = i + 1; j < dialog.controls.size(); ++j) {
        const ControlTemplate& a = dialog.controls[i];
        const ControlTemplate& b = dialog.controls[j];
        if (a.kind == ControlKind::GroupBox || b.kind == ControlKind::GroupBox) continue;
        // The final offer page's picture frame reaches under its button row by design.
        if (dialog.id == resources::kDialogFinalOffer) continue;
        EXPECT_FALSE(Overlap(a, b)) << a.id << " \"" << a.text << "\" and " << b.id << " \"" << b.text << "\"";
      }
    }
  }
}

TEST(DialogTemplates, PagesShareTheFrame) {
  for (const auto& dialog : resources::DialogTemplates()) {
    if (dialog.width != 380) continue;
    SCOPED_TRACE(dialog.id);
    const ControlTemplate* panel = resources::FindControl(dialog, resources::kIdcSideBitmap);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->style & 0x0E, 0x08u) << "a white frame, never a bitmap static";
    EXPECT_STREQ(dialog.font_face, "MS Sans Serif");
    EXPECT_EQ(dialog.font_points, 8);
  }
  const auto* welcome = resources::FindDialogTemplate(resources::kDialogWelcome);
  const ControlTemplate* next = resources::FindControl(*welcome, resources::kIdOk);
  EXPECT_EQ((std::array{next->x, next->y, next->width, next->height}), (std::array{323, 218, 50, 14}));
  EXPECT_EQ(next->kind, ControlKind::DefaultPushButton);
  EXPECT_NE(next->state & resources::kDisabled, 0u);
  EXPECT_EQ(resources::FindDialogTemplate(resources::kDialogFinalOffer)->height, 261);
}

TEST(StringTable, HoldsTheProgramsTexts) {
  struct Entry {
    unsigned id;
    const char* text;
  };
  const Entry entries[] = {
      {501, "Error During Modem Transmission"},
      {504, "Unable to hang up modem."},
      {506, "Out of Memory"},
      {511, "Dialing the Toll-Free Registration Phone Number."},
      {512, "REG"},
      {513, "vexa32.ini"},
      {515, "1.0"},
      {532, " "},
      {539, "Decline to state"},
      {543, "Priority notification of updates of %1."},
      {544, "Special offers and discounts on other products from %1."},
      {555, "\tFax this form (without a cover sheet) to:"},
      {556, "\t\t\tOR"},
      {562, "Please Complete Installation"},
      {564, "Thank you for purchasing a product from %1."},
  };
  for (const Entry& entry : entries) EXPECT_EQ(platform::LoadStringText(entry.id), entry.text) << entry.id;
  EXPECT_EQ(platform::LoadStringText(514).find("/cgi-bin/ipreg.exe"), platform::LoadStringText(514).size() - 18);
}

TEST(Icons, EveryIconIsAPng) {
  for (int id : {201, 202, 203, 646, 660}) {
    const auto png = resources::IconPng(id);
    ASSERT_GT(png.size(), 8u) << id;
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
    EXPECT_EQ(png[3], 'G');
  }
  EXPECT_TRUE(resources::IconPng(999).empty());
}

}  // namespace
