// The picture in a page's left panel: read from section "bitmap" of the
// settings file (or a fixed file for the final offer page), painted unscaled
// and clipped with its alignment keywords, and released with the page.
#pragma once

#include <cstdint>

#include "pages/dib.h"
#include "platform/base/fixed_text.h"
#include "platform/dialog/dialog.h"

namespace pages {

struct SideBitmap {
  std::int32_t activate = 0;
  std::int32_t display = 0;
  platform::FixedText<260> bitmap_file;
  int panel = 0;  // control id of the panel on its page
  DibBlock bitmap;
  DibPalette palette;
  bool has_brush = false;
  platform::Colour background;  // the background brush's colour
  std::int32_t fill_background = 0;
  std::uint8_t red = 0, green = 0, blue = 0;
  platform::FixedText<32> vertical;
  platform::FixedText<32> horizontal;
};

// Reads section "bitmap" of the settings file into the record and, when
// activated, loads the picture, its palette and the background brush. A
// panel whose style is a bitmap or metafile static never gets it drawn.
void LoadSideBitmap(const char* settings_path, const platform::Dialog* page, int panel, SideBitmap& record);

// Loads the record's own bitmap file, shown centred both ways without fill.
void LoadFixedSideBitmap(const platform::Dialog* page, int panel, SideBitmap& record);

// Where a picture's top-left corner goes in a panel of `panel` pixels for the
// alignment keywords, and the part of it (picture coordinates, top-down) that
// shows there: inside the picture, the panel and the rows the file holds.
struct PanelPlacement {
  int x = 0;
  int y = 0;
  platform::Rect part;  // empty when nothing shows
};
[[nodiscard]] PanelPlacement PlaceInPanel(const DibLayout& layout, platform::Size panel,
                                          const char* horizontal, const char* vertical);

// Draws the picture into the panel while the page paints.
void PaintSideBitmap(platform::Dialog& page, int panel, const SideBitmap& record);

void FreeSideBitmap(SideBitmap& record);

// Where the picture's left (or top) edge goes for an alignment keyword, letter
// case ignored; unknown keywords align to the start.
[[nodiscard]] int AlignedPosition(const char* keyword, const char* centre, const char* end_keyword, int start,
                                  int end, int size);

}  // namespace pages
