#include "libs/vexalb32/xmodem.h"

#include <gtest/gtest.h>

namespace {

TEST(XmodemTest, CrcMatchesTheCheckValue) {
  EXPECT_EQ(vexalb::XmodemCrc("123456789"), 0x31C3);
  EXPECT_EQ(vexalb::XmodemCrc(""), 0x0000);
}

TEST(XmodemTest, ShortLastBlockIsPaddedAndFramed) {
  const std::string block = vexalb::XmodemBlock(255, "AB", 128, true);
  ASSERT_EQ(block.size(), 133u);
  EXPECT_EQ(block[0], vexalb::kSoh);
  EXPECT_EQ(static_cast<unsigned char>(block[1]), 255);
  EXPECT_EQ(static_cast<unsigned char>(block[2]), 0);
  EXPECT_EQ(block.substr(3, 2), "AB");
  EXPECT_EQ(block.substr(5, 126), std::string(126, vexalb::kPadding));
  const std::uint16_t crc = vexalb::XmodemCrc(block.substr(3, 128));
  EXPECT_EQ(static_cast<unsigned char>(block[131]), crc >> 8);  // high byte first
  EXPECT_EQ(static_cast<unsigned char>(block[132]), crc & 0xFF);
}

TEST(XmodemTest, ChecksumBlockEndsWithTheByteSum) {
  const std::string block = vexalb::XmodemBlock(1, std::string(128, '\x02'), 128, false);
  ASSERT_EQ(block.size(), 132u);
  EXPECT_EQ(static_cast<unsigned char>(block.back()), (128 * 2) & 0xFF);
}

TEST(XmodemTest, KilobyteBlockStartsWithStxAndTakesOnlyItsShare) {
  const std::string data(3000, 'z');
  const std::string block = vexalb::XmodemBlock(2, data, 1024, true);
  ASSERT_EQ(block.size(), 1029u);
  EXPECT_EQ(block[0], vexalb::kStx);
  EXPECT_EQ(block.substr(3, 1024), std::string(1024, 'z'));
}

}  // namespace
