// The device-independent bitmap files of the side panel and the final offer
// page: reading one whole into memory, its layout, its palette, and turning a
// part of it into plain pixels for painting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/dialog/image.h"

namespace pages {

// The bitmap body (information header, colour table, pixel data); empty when none.
using DibBlock = std::vector<std::uint8_t>;
// A logical palette: one colour per colour-table entry; empty when none.
using DibPalette = std::vector<platform::Colour>;

struct DibLayout {
  bool valid = false;     // header and colour table lie within the block
  bool drawable = false;  // valid, and a size, depth and encoding the panel draws
  bool core = false;      // 12-byte header with 3-byte colour entries
  int width = 0;
  int height = 0;         // rows, always positive
  bool top_down = false;  // a negative height stores the top row first
  int bits = 0;
  std::uint32_t compression = 0;
  std::size_t colours = 0;
  std::size_t table_offset = 0;
  std::size_t entry_size = 0;
  std::size_t pixel_offset = 0;
  std::size_t stride = 0;          // bytes per stored row, padded to 4
  std::size_t rows_present = 0;    // complete rows the block holds
};

[[nodiscard]] DibLayout DescribeDib(const DibBlock& dib);

// The size a "BM" file's 14-byte header declares for the whole file; 0 when
// `header` is no such header or declares too little to hold a body.
[[nodiscard]] std::size_t DeclaredDibFileSize(std::span<const std::uint8_t> header);

// The body of the "BM" file whose bytes (from its first on) are `file`; bytes
// past its declared size are ignored. Empty when the bytes are fewer than
// declared, or on an unacceptable header or a colour table past the end.
[[nodiscard]] DibBlock ParseDibFile(std::span<const std::uint8_t> file);

// Reads a "BM" file (a regular file only) and parses it as ParseDibFile does;
// empty when it cannot be read.
[[nodiscard]] DibBlock ReadDibFile(const char* path);

// One entry per colour-table entry; empty for a bitmap without a table.
[[nodiscard]] DibPalette CreateDibPalette(const DibBlock& dib);

// The picture's rows that the block holds, in top-down picture coordinates:
// [first, first + count).
struct RowBand {
  int first = 0;
  int count = 0;
};
[[nodiscard]] RowBand PresentRows(const DibLayout& layout);

// The part `part` (picture coordinates, top-down, within the picture and the
// present rows) in red, green, blue with the colour table applied.
[[nodiscard]] platform::Image DibToImage(const DibBlock& dib, const DibLayout& layout, const platform::Rect& part);

}  // namespace pages
