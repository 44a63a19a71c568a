// Builds bitmap files byte by byte for the reader and painter tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog/image.h"

namespace testing_support {

struct BmpPicture {
  int header_size = 40;  // 12: core header
  int width = 2;
  int height = 2;        // negative: top-down
  int bits = 8;
  std::uint32_t colours_used = 0;
  std::uint32_t compression = 0;
  std::vector<platform::Colour> table;  // written as the colour table
  // One palette index (or, for 24 bits, a packed 0xRRGGBB) per pixel, top row first.
  std::vector<std::uint32_t> pixels;
};

// The whole file: file header, information header, colour table, padded rows.
std::string BuildBmp(const BmpPicture& picture);

// The body ReadDibFile returns for the same file.
inline std::vector<std::uint8_t> BodyOf(const std::string& file) {
  return std::vector<std::uint8_t>(file.begin() + 14, file.end());
}

}  // namespace testing_support
