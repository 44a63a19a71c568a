#include "libs/vexalb32/modem_transfer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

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

// A port whose other end is never drained must not hold the transfer forever.
TEST(SerialLineTest, WriteGivesUpWhenTheLineTakesNothing) {
  const int other_end = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(other_end, 0);
  ASSERT_EQ(grantpt(other_end), 0);
  ASSERT_EQ(unlockpt(other_end), 0);
  {
    vexalb::SerialLine line;
    ASSERT_TRUE(line.Open(ptsname(other_end), 9600));
    EXPECT_TRUE(line.Write("ATZ\r", std::chrono::milliseconds(200)));
    EXPECT_FALSE(line.Write(std::string(1 << 20, 'x'), std::chrono::milliseconds(200)));
  }
  close(other_end);
}

}  // namespace
