// The product and client-program records: where each key comes from, what is
// written and in which order, and the save into the three data-file locations.
#include <gtest/gtest.h>

#include <string>

#include "platform/profile/private_profile.h"
#include "settings/program_records.h"
#include "tests/support/temp_root.h"

namespace {

using namespace settings;
using testing_support::ReadFile;
using testing_support::TempRoot;
using testing_support::WriteFile;

TEST(ClientProgramInfoRecord, ReadsEachKeyFromItsFileAndWritesBackInOrder) {
  TempRoot root;
  const std::string settings_file = root.File("vexa32.ini");
  const std::string data_file = root.File("VEXA.INI");
  WriteFile(settings_file,
            "[Vexa Client Program Info]\n"
            "vexa exe type=WIN32\nvexa exe version=1.2.3.4\nlaunch count=5\n"
            "display count=40000\nregister count=2\nmodem trans result=ENOMODEM ;no modem was found\n"
            "transmit type=IP\nactivate reminder mode=1\nNo Vuvozeri=1\n"
            "reminder launch count=99\noverride reminder mode=1\n");
  WriteFile(data_file, "[Vexa Client Program Info]\nreminder launch count=3\n"
                       "reminder display count=2\nlaunch count=77\n");
  ClientProgramInfo record;
  record.tcpip_trans_result = "kept when absent";
  const int total =
      ReadClientProgramInfo(record, settings_file.c_str(), data_file.c_str(), SourceKind::IniFile);
  EXPECT_EQ(total, 5 + 7 + 28 + 16 + 2);
  EXPECT_EQ(record.launch_count, 5);
  EXPECT_EQ(record.display_count, -25536);
  EXPECT_EQ(record.register_count, 2);
  EXPECT_EQ(record.no_vuvozeri, 1);
  EXPECT_EQ(record.activate_reminder_mode, 1);
  EXPECT_EQ(record.reminder_launch_count, 3);   // from the data file
  EXPECT_EQ(record.reminder_display_count, 2);  // from the data file
  EXPECT_EQ(record.override_reminder_mode, 0);  // the data file has none
  EXPECT_EQ(record.tcpip_trans_result, "kept when absent");

  ++record.display_count;
  const std::string out = root.File("out.ini");
  WriteClientProgramInfo(record, out.c_str(), SourceKind::IniFile);
  // The record reaches the file at a flush, as the program's save makes one.
  (void)platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, out.c_str());
  EXPECT_EQ(ReadFile(out),
            "[Vexa Client Program Info]\r\n"
            "vexa exe type=WIN32\r\nvexa exe version=1.2.3.4\r\nregister count=2\r\n"
            "launch count=5\r\ndisplay count=-25535\r\n"
            "modem trans result=ENOMODEM ;no modem was found\r\n"
            "tcpip trans result=kept when absent\r\nprint trans result=\r\n"
            "program exit code=\r\ntransmit type=IP\r\nreminder launch count=3\r\n"
            "reminder display count=2\r\nactivate reminder mode=1\r\n"
            "override reminder mode=0\r\n");
}

TEST(ClientProgramInfoRecord, MissingSettingsFileLeavesRecordAlone) {
  TempRoot root;
  ClientProgramInfo record;
  record.launch_count = 4;
  EXPECT_EQ(ReadClientProgramInfo(record, (root.path() + "/absent.ini").c_str(),
                                  root.File("VEXA.INI").c_str(), SourceKind::IniFile),
            0);
  EXPECT_EQ(record.launch_count, 4);
}

TEST(ProductInfoRecord, AbsentKeysKeepMembersAndTextsAreCut) {
  TempRoot root;
  const std::string data_file = root.File("VEXA.INI");
  WriteFile(data_file, "[Product Info (Vexa)]\nSKU=12345678901234567890\nrevision=b\n");
  ProductInfo record;
  record.version = "2.0";
  record.registered_flag = 1;
  EXPECT_EQ(ReadProductInfo(record, data_file.c_str(), SourceKind::IniFile), 3 + 15 + 1);
  EXPECT_EQ(record.version, "2.0");
  EXPECT_EQ(record.sku, "123456789012345");
  EXPECT_EQ(record.registered_flag, 1);
  EXPECT_EQ(record.revision, "b");
  EXPECT_EQ(ReadProductInfo(record, (root.path() + "/absent").c_str(), SourceKind::IniFile), 0);
}

TEST(SaveRecords, AllThreeLocationsHoldTheRecords) {
  TempRoot root;
  ProductIdentification id;
  id.company = "Acme";
  id.family = "Tools";
  id.product = "Editor";
  id.version = "2.0";
  ProductInfo product;
  product.version = "2.0.b";
  product.registered_flag = 1;
  ClientProgramInfo program;
  program.register_count = 3;
  program.no_vuvozeri = 1;
  const std::string store = root.path() + "/QHSTORE/SCOPEUSR/SOFTWARE/";
  // Start-up makes the version level's directories; the save makes the others.
  ASSERT_EQ(CreateDirectoriesForFile((store + "Acme/Tools/Editor/2.0/VEXA.INI").c_str()), 0);
  SaveProductInfo(product, id, Flush::Yes);
  SaveClientProgramInfo(program, id, Flush::Yes);

  for (const std::string level : {"Acme/Tools/Editor/2.0/", "Acme/Tools/Editor/", "Acme/"}) {
    SCOPED_TRACE(level);
    const std::string file = store + level + "VEXA.INI";
    ProductInfo read_product;
    ClientProgramInfo read_program;
    ASSERT_GT(ReadProductInfo(read_product, file.c_str(), SourceKind::IniFile), 0);
    EXPECT_EQ(read_product.registered_flag, 1);
    EXPECT_EQ(read_product.version, "2.0.b");
    EXPECT_EQ(ReadFile(file).find("No Vuvozeri"), std::string::npos);
    EXPECT_NE(ReadFile(file).find("register count=3\r\n"), std::string::npos);
  }
}

}  // namespace
