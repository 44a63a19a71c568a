// Any bytes as a bitmap file: a block that parses always describes a header
// and colour table inside it, with a palette entry for each table entry; the
// part of the picture that shows in a panel (centred, so large pictures are
// clipped on every side) lies inside the picture, the panel and the rows the
// file holds, and turns into exactly that many pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pages/dib.h"
#include "pages/side_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pages::DibBlock block = pages::ParseDibFile({data, size});
  if (block.empty()) return 0;
  const pages::DibLayout layout = pages::DescribeDib(block);
  if (!layout.valid) std::abort();
  if (pages::CreateDibPalette(block).size() != layout.colours) std::abort();
  if (!layout.drawable) return 0;
  const pages::RowBand rows = pages::PresentRows(layout);
  // About the side panel's size, and a panel smaller than most pictures.
  for (const platform::Size panel : {platform::Size{163, 422}, platform::Size{7, 5}}) {
    const pages::PanelPlacement placed = pages::PlaceInPanel(layout, panel, "CENTERED", "CENTERED");
    const platform::Rect& part = placed.part;
    if (part.Width() <= 0 || part.Height() <= 0) continue;
    if (part.left < 0 || part.right > layout.width || part.top < rows.first ||
        part.bottom > rows.first + rows.count) {
      std::abort();
    }
    if (placed.x + part.left < 0 || placed.x + part.right > panel.width || placed.y + part.top < 0 ||
        placed.y + part.bottom > panel.height) {
      std::abort();
    }
    const platform::Image image = pages::DibToImage(block, layout, part);
    if (image.width != part.Width() || image.height != part.Height()) std::abort();
  }
  return 0;
}
