// Reading bitmap files: what broken product files give, and what good ones decode to.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "pages/dib.h"
#include "tests/support/temp_root.h"
#include "tests/unit/pages/bmp_builder.h"

namespace {

using platform::Colour;
using testing_support::BmpPicture;
using testing_support::BuildBmp;
using testing_support::TempRoot;
using testing_support::WriteFile;

constexpr Colour kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

std::string FourByFour() {
  BmpPicture picture;
  picture.width = 4;
  picture.height = 4;
  picture.table = {kRed, kGreen};
  picture.colours_used = 2;
  picture.pixels.assign(16, 1);
  return BuildBmp(picture);
}

void Set32(std::string& file, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

struct BadInput {
  const char* name;
  std::string bytes;
  bool read;           // ReadDibFile gives a block
  int rows_drawn;      // complete rows a painter may draw (0: no picture)
};

std::vector<BadInput> BadInputs() {
  std::vector<BadInput> cases;
  const std::string good = FourByFour();
  cases.push_back({"good file", good, true, 4});
  cases.push_back({"wrong type", "BX" + good.substr(2), false, 0});
  cases.push_back({"shorter than the file header", good.substr(0, 10), false, 0});
  for (std::uint32_t size : {11u, 13u, 14u, 15u}) {
    std::string file = good;
    Set32(file, 14, size);
    cases.push_back({"header size", file, false, 0});
  }
  {
    std::string file = good;
    Set32(file, 2, 14 + 8);  // body of 8 bytes cannot hold a 40-byte header
    cases.push_back({"declared size smaller than the header", file, false, 0});
    Set32(file, 2, 14);
    cases.push_back({"declared size of the file header alone", file, false, 0});
    Set32(file, 2, 0);
    cases.push_back({"declared size zero", file, false, 0});
    Set32(file, 2, 0xFFFFFFF0u);
    cases.push_back({"declared size beyond the file", file, false, 0});
  }
  {
    std::string file = good;
    Set32(file, 14 + 32, 0xFFFFFFFFu);
    cases.push_back({"colours used near 2^32", file, false, 0});
    Set32(file, 14 + 32, 1000);
    cases.push_back({"colour table longer than the file", file, false, 0});
  }
  {
    std::string file = good;
    Set32(file, 14 + 4, static_cast<std::uint32_t>(-4));
    cases.push_back({"negative width", file, true, 0});
    Set32(file, 14 + 4, 0);
    cases.push_back({"zero width", file, true, 0});
    Set32(file, 14 + 4, 32767);
    cases.push_back({"huge width, rows missing", file, true, 0});
  }
  {
    std::string file = good;
    Set32(file, 14 + 8, 32767);
    cases.push_back({"huge height keeps the rows present", file, true, 4});
    Set32(file, 14 + 8, static_cast<std::uint32_t>(-4));
    cases.push_back({"negative height is a top-down picture", file, true, 4});
  }
  {
    std::string file = good.substr(0, good.size() - 8);  // two of four rows
    Set32(file, 2, static_cast<std::uint32_t>(file.size()));
    cases.push_back({"pixel data short by two rows", file, true, 2});
    file = good.substr(0, good.size() - 2);  // a row cut in the middle
    Set32(file, 2, static_cast<std::uint32_t>(file.size()));
    cases.push_back({"last row cut short", file, true, 3});
  }
  {
    std::string file = good;
    Set32(file, 14 + 16, 1);  // RLE8
    cases.push_back({"compressed pixels are not drawn", file, true, 0});
  }
  return cases;
}

TEST(ReadDibFile, BrokenFilesGiveNoPictureOrAClippedOneFromTheFileAndFromItsBytes) {
  TempRoot root;
  for (const BadInput& input : BadInputs()) {
    SCOPED_TRACE(input.name);
    const std::string path = root.File("picture.bmp");
    WriteFile(path, input.bytes);
    const pages::DibBlock block = pages::ReadDibFile(path.c_str());
    EXPECT_EQ(!block.empty(), input.read);
    // The file's bytes parse to the same block, with no file at all.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.bytes.data());
    EXPECT_EQ(pages::ParseDibFile({bytes, input.bytes.size()}), block);
    const pages::DibLayout layout = pages::DescribeDib(block);
    EXPECT_EQ(layout.drawable ? static_cast<int>(layout.rows_present) : 0, input.rows_drawn);
  }
}

TEST(ReadDibFile, MissingFileNullPathAndNonFilesGiveNothing) {
  TempRoot root;
  EXPECT_TRUE(pages::ReadDibFile(root.File("absent.bmp").c_str()).empty());
  EXPECT_TRUE(pages::ReadDibFile(nullptr).empty());
  EXPECT_TRUE(pages::ReadDibFile(root.path().c_str()).empty());
  // A pipe with no writer would block an open for reading forever.
  const std::string pipe = root.File("side.bmp");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(pages::ReadDibFile(pipe.c_str()).empty());
}

TEST(ReadDibFile, KeepsTheBodyWhole) {
  TempRoot root;
  const std::string file = FourByFour();
  const std::string path = root.File("picture.bmp");
  WriteFile(path, file + "trailing bytes after the declared size");
  EXPECT_EQ(pages::ReadDibFile(path.c_str()), testing_support::BodyOf(file));
}

TEST(ReadDibFile, ReadsBodiesLargerThanOnePiece) {
  TempRoot root;
  BmpPicture picture;
  picture.width = 300;
  picture.height = 200;
  picture.bits = 24;
  picture.pixels.assign(300 * 200, 0x123456);
  const std::string file = BuildBmp(picture);
  ASSERT_GT(file.size(), 3u * 32768u);
  const std::string path = root.File("big.bmp");
  WriteFile(path, file);
  EXPECT_EQ(pages::ReadDibFile(path.c_str()), testing_support::BodyOf(file));
}

TEST(CreateDibPalette, TakesColoursUsedOrTwoToTheBits) {
  BmpPicture eight;
  eight.bits = 8;
  eight.colours_used = 16;
  eight.table.assign(16, kWhite);
  eight.table[1] = kBlue;
  eight.pixels = {1, 1, 1, 1};
  const pages::DibBlock body = testing_support::BodyOf(BuildBmp(eight));
  const pages::DibPalette palette = pages::CreateDibPalette(body);
  ASSERT_EQ(palette.size(), 16u);
  EXPECT_EQ(palette[1], kBlue);
  // The pixel data starts after those 16 entries, not after 256.
  const pages::DibLayout layout = pages::DescribeDib(body);
  EXPECT_EQ(layout.pixel_offset, 40u + 16u * 4u);
  EXPECT_EQ(pages::DibToImage(body, layout, {0, 0, 2, 2}).At(0, 0), kBlue);

  BmpPicture core;
  core.header_size = 12;
  core.bits = 4;
  core.table.assign(16, kGreen);
  core.pixels = {0, 0, 0, 0};
  EXPECT_EQ(pages::CreateDibPalette(testing_support::BodyOf(BuildBmp(core))).size(), 16u);

  BmpPicture true_colour;
  true_colour.bits = 24;
  true_colour.pixels = {0, 0, 0, 0};
  EXPECT_TRUE(pages::CreateDibPalette(testing_support::BodyOf(BuildBmp(true_colour))).empty());
  EXPECT_TRUE(pages::CreateDibPalette({}).empty());
}

struct DecodeCase {
  const char* name;
  BmpPicture picture;
};

TEST(DibToImage, DecodesEachDepthTopRowFirst) {
  // A 3 x 2 picture: top row red, green, blue; bottom row white, red, green.
  const std::vector<Colour> table{kRed, kGreen, kBlue, kWhite};
  const std::vector<std::uint32_t> indices{0, 1, 2, 3, 0, 1};
  const std::vector<std::uint32_t> packed{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00};
  std::vector<DecodeCase> cases;
  for (int bits : {1, 4, 8}) {
    BmpPicture picture;
    picture.width = 3;
    picture.height = 2;
    picture.bits = bits;
    picture.table = table;
    picture.colours_used = bits == 1 ? 0 : 4;
    if (bits == 1) picture.table.resize(2);
    picture.pixels = indices;
    if (bits == 1) {
      for (auto& index : picture.pixels) index %= 2;
    }
    cases.push_back({bits == 1 ? "1 bit" : bits == 4 ? "4 bits" : "8 bits", picture});
  }
  BmpPicture true_colour;
  true_colour.width = 3;
  true_colour.height = 2;
  true_colour.bits = 24;
  true_colour.pixels = packed;
  cases.push_back({"24 bits", true_colour});
  BmpPicture top_down = true_colour;
  top_down.height = -2;
  cases.push_back({"24 bits top-down", top_down});
  BmpPicture core = cases[2].picture;
  core.header_size = 12;
  core.table.resize(256, kWhite);
  core.colours_used = 0;
  cases.push_back({"8 bits core header", core});

  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const pages::DibBlock body = testing_support::BodyOf(BuildBmp(c.picture));
    const pages::DibLayout layout = pages::DescribeDib(body);
    ASSERT_TRUE(layout.drawable);
    const platform::Image image = pages::DibToImage(body, layout, {0, 0, 3, 2});
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        const std::size_t at = static_cast<std::size_t>(y * 3 + x);
        const Colour expected = c.picture.bits == 24 ? Colour{static_cast<std::uint8_t>(packed[at] >> 16),
                                                           static_cast<std::uint8_t>(packed[at] >> 8),
                                                           static_cast<std::uint8_t>(packed[at])}
                                                  : c.picture.table[c.picture.pixels[at]];
        EXPECT_EQ(image.At(x, y), expected) << "pixel " << x << "," << y;
      }
    }
  }
}

TEST(DibToImage, IndexOutsideTheTableIsBlack) {
  BmpPicture picture;
  picture.bits = 8;
  picture.colours_used = 2;
  picture.table = {kRed, kGreen};
  picture.pixels = {7, 7, 7, 7};
  const pages::DibBlock body = testing_support::BodyOf(BuildBmp(picture));
  EXPECT_EQ(pages::DibToImage(body, pages::DescribeDib(body), {0, 0, 1, 1}).At(0, 0), (Colour{0, 0, 0}));
}

}  // namespace
