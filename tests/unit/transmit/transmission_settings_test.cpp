#include "transmit/transmission_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;
using testing_support::WriteFile;
using transmit::TransmissionSettings;

TEST(TransmissionSettings, EmptySectionGivesEveryDefault) {
  TempRoot root;
  const std::string file = root.File("vexa32.ini");
  WriteFile(file, "[Transmission]\r\n");
  TransmissionSettings record;
  record.info_level = 99;
  record.server_url = "stale";
  int library_marker = 0;
  record.internet_library = &library_marker;
  EXPECT_EQ(transmit::ReadTransmissionSettings(file.c_str(), record), 0);
  EXPECT_EQ(record.info_level, 2);
  EXPECT_EQ(record.connect_attempts, 2);
  EXPECT_EQ(record.connect_time, 70);
  EXPECT_EQ(record.port, 1);
  EXPECT_EQ(record.baud, 2400);
  EXPECT_EQ(record.protocol, 2);
  EXPECT_EQ(record.block_size, 1024);
  EXPECT_EQ(record.options, 0);
  EXPECT_EQ(record.override_wininet_detect, 0);
  EXPECT_EQ(record.modem_phone_number, "");
  EXPECT_EQ(record.server_url, "https://registration.vexa.example/cgi-bin/ipreg.exe");
  EXPECT_EQ(record.cgi_protocol_version, "1.0");
  EXPECT_EQ(record.internet_library_file, "Wirex.dll");
  EXPECT_EQ(record.internet_library, &library_marker);  // a loaded library stays loaded
}

TEST(TransmissionSettings, ValuesFromTheFile) {
  TempRoot root;
  const std::string file = root.File("vexa32.ini");
  WriteFile(file,
            "[Transmission]\r\ninfo level=0\r\nconnect attempts=5\r\nconnect time=30\r\nport=3\r\n"
            "baud=9600\r\nprotocol=1\r\nblock size=128\r\noptions=0x10\r\n"
            "Modem Phone Number=1-800-555-0100\r\nURL=http://127.0.0.1:8080/cgi-bin/ipreg.exe\r\n"
            "CGI Protocol Version=2.1\r\nIP post Lib=./libwirex.so\r\noverride WININET detect=1\r\n"
            "[Register Options]\r\nRegistration Phone Number=1-800-555-0199\r\n");
  TransmissionSettings record;
  EXPECT_NE(transmit::ReadTransmissionSettings(file.c_str(), record), 0);
  EXPECT_EQ(record.info_level, 0);
  EXPECT_EQ(record.connect_attempts, 5);
  EXPECT_EQ(record.connect_time, 30);
  EXPECT_EQ(record.port, 3);
  EXPECT_EQ(record.baud, 9600);
  EXPECT_EQ(record.protocol, 1);
  EXPECT_EQ(record.block_size, 128);
  EXPECT_EQ(record.options, 16);
  EXPECT_EQ(record.modem_phone_number, "1-800-555-0100");
  EXPECT_EQ(record.server_url, "http://127.0.0.1:8080/cgi-bin/ipreg.exe");
  EXPECT_EQ(record.cgi_protocol_version, "2.1");
  EXPECT_EQ(record.internet_library_file, "./libwirex.so");
  EXPECT_EQ(record.override_wininet_detect, 1);
}

TEST(TransmissionSettings, BaudAndPhoneNumberFallbacks) {
  struct Case {
    const char* name;
    const char* content;
    int baud;
    const char* phone;
    const char* url;
  } cases[] = {
      {"baud with trailing text", "[Transmission]\r\nbaud=300 bps\r\n", 300, "", nullptr},
      {"baud starting with letters", "[Transmission]\r\nbaud=fast\r\n", 0, "", nullptr},
      {"empty baud", "[Transmission]\r\nbaud=\r\n", 2400, "", nullptr},
      {"registration number dialled when the modem number is missing",
       "[Transmission]\r\n[Register Options]\r\nRegistration Phone Number=555-0199\r\n", 2400,
       "555-0199", nullptr},
      {"empty modem number falls back too",
       "[Transmission]\r\nModem Phone Number=\r\n[Register Options]\r\n"
       "Registration Phone Number=555-0199\r\n",
       2400, "555-0199", nullptr},
      {"empty URL gives the built-in one", "[Transmission]\r\nURL=\r\n", 2400, "",
       "https://registration.vexa.example/cgi-bin/ipreg.exe"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TempRoot root;
    const std::string file = root.File("vexa32.ini");
    WriteFile(file, row.content);
    TransmissionSettings record;
    const int found = transmit::ReadTransmissionSettings(file.c_str(), record);
    EXPECT_EQ(record.baud, row.baud);
    EXPECT_EQ(record.modem_phone_number, row.phone);
    EXPECT_EQ(found != 0, *row.phone != '\0');
    if (row.url != nullptr) {
      EXPECT_EQ(record.server_url, row.url);
    }
  }
}

TEST(TransmissionSettings, MissingSettingsFileGivesDefaults) {
  TempRoot root;
  TransmissionSettings record;
  record.baud = 1;
  EXPECT_EQ(transmit::ReadTransmissionSettings(root.File("none.ini").c_str(), record), 0);
  EXPECT_EQ(record.baud, 2400);
  EXPECT_EQ(record.internet_library_file, "Wirex.dll");
}

}  // namespace
