#include "tests/unit/pages/bmp_builder.h"

namespace testing_support {

namespace {
void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8 & 0xFF));
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
}  // namespace

std::string BuildBmp(const BmpPicture& picture) {
  std::string header;
  if (picture.header_size == 12) {
    Put32(header, 12);
    Put16(header, static_cast<std::uint16_t>(picture.width));
    Put16(header, static_cast<std::uint16_t>(picture.height));
    Put16(header, 1);
    Put16(header, static_cast<std::uint16_t>(picture.bits));
  } else {
    Put32(header, static_cast<std::uint32_t>(picture.header_size));
    Put32(header, static_cast<std::uint32_t>(picture.width));
    Put32(header, static_cast<std::uint32_t>(picture.height));
    Put16(header, 1);
    Put16(header, static_cast<std::uint16_t>(picture.bits));
    Put32(header, picture.compression);
    Put32(header, 0);
    Put32(header, 2835);
    Put32(header, 2835);
    Put32(header, picture.colours_used);
    Put32(header, 0);
    header.resize(static_cast<std::size_t>(picture.header_size), '\0');
  }
  for (const platform::Colour& colour : picture.table) {
    header.push_back(static_cast<char>(colour.blue));
    header.push_back(static_cast<char>(colour.green));
    header.push_back(static_cast<char>(colour.red));
    if (picture.header_size != 12) header.push_back('\0');
  }
  const int rows = picture.height < 0 ? -picture.height : picture.height;
  const std::size_t stride = ((static_cast<std::size_t>(picture.width) * picture.bits + 31) / 32) * 4;
  std::string pixels;
  for (int stored = 0; stored < rows && !picture.pixels.empty(); ++stored) {
    const int row = picture.height < 0 ? stored : rows - 1 - stored;
    std::string line(stride, '\0');
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t value = picture.pixels[static_cast<std::size_t>(row * picture.width + x)];
      switch (picture.bits) {
        case 1:
          if (value != 0) line[x / 8] = static_cast<char>(line[x / 8] | (0x80 >> (x % 8)));
          break;
        case 4:
          line[x / 2] = static_cast<char>(line[x / 2] | (x % 2 == 0 ? value << 4 : value));
          break;
        case 8:
          line[x] = static_cast<char>(value);
          break;
        case 24:
          line[x * 3] = static_cast<char>(value & 0xFF);
          line[x * 3 + 1] = static_cast<char>(value >> 8 & 0xFF);
          line[x * 3 + 2] = static_cast<char>(value >> 16 & 0xFF);
          break;
        default:
          break;
      }
    }
    pixels += line;
  }
  std::string file = "BM";
  Put32(file, static_cast<std::uint32_t>(14 + header.size() + pixels.size()));
  Put32(file, 0);
  Put32(file, static_cast<std::uint32_t>(14 + header.size()));
  return file + header + pixels;
}

}  // namespace testing_support
