#include "pages/side_bitmap.h"

#include <algorithm>

#include "platform/base/ascii_case.h"
#include "platform/profile/private_profile.h"

namespace pages {

namespace {

constexpr const char* kSection = "bitmap";
// SS_BITMAP and SS_ENHMETAFILE share these three bits.
constexpr unsigned kPictureStaticMask = 0x0E;

// The keywords are ASCII: the user's locale must not decide their case.
bool SameKeyword(const char* a, const char* b) { return platform::CompareIgnoringCase(a, b) == 0; }

void LoadPicture(SideBitmap& record) {
  record.bitmap = ReadDibFile(record.bitmap_file.c_str());
  record.palette = CreateDibPalette(record.bitmap);
}

}  // namespace

void LoadSideBitmap(const char* settings_path, const platform::Dialog* page, int panel, SideBitmap& record) {
  using platform::GetPrivateProfileIntA;
  using platform::GetPrivateProfileStringA;
  record.activate = static_cast<std::int32_t>(GetPrivateProfileIntA(kSection, "activate", 0, settings_path));
  record.display = static_cast<std::int32_t>(GetPrivateProfileIntA(kSection, "display", 0, settings_path));
  GetPrivateProfileStringA(kSection, "bitmap file", "", record.bitmap_file.data(), 260, settings_path);
  record.bitmap_file.Settle();
  record.fill_background =
      static_cast<std::int32_t>(GetPrivateProfileIntA(kSection, "fill background", 0, settings_path));
  // Only the low 8 bits of each colour index count.
  record.red = static_cast<std::uint8_t>(GetPrivateProfileIntA(kSection, "red index", 0, settings_path));
  record.green = static_cast<std::uint8_t>(GetPrivateProfileIntA(kSection, "green index", 0, settings_path));
  record.blue = static_cast<std::uint8_t>(GetPrivateProfileIntA(kSection, "blue index", 0, settings_path));
  GetPrivateProfileStringA(kSection, "vertical", "", record.vertical.data(), 32, settings_path);
  record.vertical.Settle();
  GetPrivateProfileStringA(kSection, "horizontal", "", record.horizontal.data(), 32, settings_path);
  record.horizontal.Settle();
  record.panel = panel;
  if (page != nullptr && page->HasControl(panel) &&
      (page->Style(panel) & kPictureStaticMask) == kPictureStaticMask) {
    record.display = 0;
  }
  if (record.activate != 0) {
    LoadPicture(record);
    record.background = {record.red, record.green, record.blue};
    record.has_brush = true;
  }
}

void LoadFixedSideBitmap(const platform::Dialog*, int panel, SideBitmap& record) {
  record.activate = 1;
  record.display = 1;
  record.panel = panel;
  LoadPicture(record);
  record.vertical = "CENTERED";
  record.horizontal = "CENTERED";
}

int AlignedPosition(const char* keyword, const char* centre, const char* end_keyword, int start, int end,
                    int size) {
  // Halving truncates toward zero: a picture 7 pixels wider than the panel starts at -3.
  if (SameKeyword(keyword, centre)) return (start + end - size) / 2;
  if (SameKeyword(keyword, end_keyword)) return end - size;
  return start;
}

void PaintSideBitmap(platform::Dialog& page, int panel, const SideBitmap& record) {
  if (record.bitmap.empty() || record.activate == 0 || record.display == 0) return;
  const platform::Size size = page.ClientSize(panel);
  const platform::Rect client{0, 0, size.width, size.height};
  if (record.fill_background != 0) page.FillRect(panel, client, record.background);
  const DibLayout layout = DescribeDib(record.bitmap);
  if (!layout.drawable) return;
  const PanelPlacement placed =
      PlaceInPanel(layout, size, record.horizontal.c_str(), record.vertical.c_str());
  if (placed.part.Width() <= 0 || placed.part.Height() <= 0) return;
  page.DrawImage(panel, placed.x + placed.part.left, placed.y + placed.part.top,
                 DibToImage(record.bitmap, layout, placed.part));
}

PanelPlacement PlaceInPanel(const DibLayout& layout, platform::Size panel, const char* horizontal,
                            const char* vertical) {
  PanelPlacement placed;
  if (!layout.drawable) return placed;
  const platform::Rect client{0, 0, panel.width, panel.height};
  placed.x = AlignedPosition(horizontal, "CENTERED", "RIGHT", client.left, client.right, layout.width);
  placed.y = AlignedPosition(vertical, "CENTERED", "BOTTOM", client.top, client.bottom, layout.height);
  // Only the part inside the panel, and only rows the file holds, are turned into pixels.
  const RowBand rows = PresentRows(layout);
  const platform::Rect part{std::max(0, client.left - placed.x), std::max(rows.first, client.top - placed.y),
                            std::min(layout.width, client.right - placed.x),
                            std::min(rows.first + rows.count, client.bottom - placed.y)};
  if (part.Width() > 0 && part.Height() > 0) placed.part = part;
  return placed;
}

void FreeSideBitmap(SideBitmap& record) {
  record.bitmap = DibBlock();
  record.palette = DibPalette();
  record.has_brush = false;
}

}  // namespace pages
