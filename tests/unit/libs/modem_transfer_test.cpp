#include "libs/vexalb32/modem_transfer.h"

#include <gtest/gtest.h>

#include "libs/vexalb32/serial_line.h"
#include "tests/support/temp_root.h"

namespace {

TEST(DialStringTest, OnlyDiallingCharactersReachTheModem) {
  EXPECT_EQ(vexalb::DialableCharacters("9,1-800-555-0199"), "9,1-800-555-0199");
  EXPECT_EQ(vexalb::DialableCharacters("*70W(800) 555 0199#"), "*70W(800) 555 0199#");
  // A line end would end the dial command and start another one.
  EXPECT_EQ(vexalb::DialableCharacters("5551212\rATH1\r+++"), "5551212AT1");
  EXPECT_EQ(vexalb::DialableCharacters(std::string("55\0" "5", 4)), "555");
}

TEST(PortPathTest, DosDeviceLinkWinsOverTheSerialDevice) {
  testing_support::TempRoot root;
  EXPECT_EQ(vexalb::PortPath(3), "/dev/ttyS2");
  testing_support::WriteFile(root.File("dosdevices/com3"), "");
  EXPECT_EQ(vexalb::PortPath(3), root.path() + "/dosdevices/com3");
  EXPECT_EQ(vexalb::PortPath(1), "/dev/ttyS0");
}

}  // namespace
