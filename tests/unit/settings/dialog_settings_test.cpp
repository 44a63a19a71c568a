// The settings file's dialog, revision and launch-control readers, and the locale text.
#include <gtest/gtest.h>

#include <string>

#include "settings/dialog_settings.h"
#include "settings/launch_control.h"
#include "tests/support/temp_root.h"

namespace {

using namespace settings;
using testing_support::TempRoot;
using testing_support::WriteFile;

TEST(DialogSettingsReader, FileWithoutTheSectionGivesDefaults) {
  TempRoot root;
  const std::string file = root.File("vexa32.ini");
  WriteFile(file, "[Other]\nx=1\n");
  DialogSettings record;
  EXPECT_EQ(ReadDialogSettings(record, file.c_str(), SourceKind::IniFile), 7);  // "QH" + "STAMP"
  EXPECT_EQ(record.product_name, "");
  EXPECT_EQ(record.bitmap_variant, "QH");
  EXPECT_EQ(record.questionnaire_section_name, "STAMP");
  EXPECT_EQ(record.allow_mail_fax, 0);
}

TEST(DialogSettingsReader, ReadsEveryKeyAndCutsLongValues) {
  TempRoot root;
  const std::string file = root.File("vexa32.ini");
  WriteFile(file, "[Vexa Dialog GUI]\n"
                  "Product Name=" + std::string(200, 'P') + "\n"
                  "Company Name=Acme Software\n"
                  "Brand Name=Acme\n"
                  "allow Mail/FAX=1\n"
                  "trial variant=abc\n"
                  "questionnaire DLL=survey.dll\n"
                  "questionnaire section name=Answers\n"
                  "bitmap variant=XY\n"
                  "Insist On EMail=yes\n");
  DialogSettings record;
  const int total = ReadDialogSettings(record, file.c_str(), SourceKind::IniFile);
  EXPECT_EQ(record.product_name.size(), 127u);
  EXPECT_EQ(record.company_name, "Acme Software");
  EXPECT_EQ(record.allow_mail_fax, 1);
  EXPECT_EQ(record.trial_variant, 0);  // not a number
  EXPECT_EQ(record.questionnaire_dll, "survey.dll");
  EXPECT_EQ(record.questionnaire_section_name, "Answers");
  EXPECT_EQ(record.bitmap_variant, "XY");
  EXPECT_EQ(total, 127 + 13 + 4 + 3 + 10 + 7 + 2);
}

TEST(DialogSettingsReader, MissingFileOrOtherKindReadsNothing) {
  TempRoot root;
  DialogSettings record;
  record.product_name = "kept";
  EXPECT_EQ(ReadDialogSettings(record, (root.path() + "/absent.ini").c_str(), SourceKind::IniFile), 0);
  const std::string file = root.File("vexa32.ini");
  WriteFile(file, "[Vexa Dialog GUI]\nProduct Name=New\n");
  EXPECT_EQ(ReadDialogSettings(record, file.c_str(), SourceKind::None), 0);
  EXPECT_EQ(record.product_name, "kept");
  EXPECT_EQ(record.bitmap_variant, "");
}

TEST(DialogSettingsReader, OlderSectionNamesTheProductWhenTheNewOneIsAbsent) {
  TempRoot root;
  const std::string file = root.File("vexa32.ini");
  WriteFile(file, "[Register Options]\nProduct Name=Old Editor\nCompany Name=Acme\n"
                  "telephone number=800-555-1212\n");
  DialogSettings record;
  EXPECT_EQ(ReadDialogSettings(record, file.c_str(), SourceKind::IniFile), 7 + 10 + 4);
  EXPECT_EQ(record.product_name, "Old Editor");
  EXPECT_EQ(record.company_name, "Acme");

  WriteFile(file, "[Vexa Dialog GUI]\nBrand Name=B\n[Register Options]\nProduct Name=Old\n");
  DialogSettings current;
  ReadDialogSettings(current, file.c_str(), SourceKind::IniFile);
  EXPECT_EQ(current.product_name, "");
}

TEST(RevisionReader, ReadsAddendumCutToSeven) {
  TempRoot root;
  const std::string file = root.File("vexa32.ini");
  WriteFile(file, "[Product Identification Addenda]\nrevision=abcdefghij\n");
  FixedText<8> revision;
  EXPECT_EQ(ReadRevision(revision, file.c_str()), 7);
  EXPECT_EQ(revision, "abcdefg");
  FixedText<8> none;
  EXPECT_EQ(ReadRevision(none, (root.path() + "/absent.ini").c_str()), 0);
}

TEST(Locale, PrimaryAndSubLanguage) {
  EXPECT_EQ(LocaleText(0x0409), "9,1");
  EXPECT_EQ(LocaleText(0x0C0C), "12,3");
  EXPECT_EQ(LocaleText(0x0807), "7,2");
}

TEST(LaunchControlReader, SixteenBitMembersWrap) {
  TempRoot root;
  const std::string file = root.File("vexa32.ini");
  WriteFile(file, "[Launch Control]\nonly if unregistered=1\nfrequency=70000\nlimit=-3\n");
  LaunchControl record;
  EXPECT_EQ(ReadLaunchControl(record, file.c_str()), 1);
  EXPECT_EQ(record.only_if_unregistered, 1);
  EXPECT_EQ(record.frequency, 4464);
  EXPECT_EQ(record.limit, -3);

  LaunchControl untouched{5, 6, 7};
  EXPECT_EQ(ReadLaunchControl(untouched, (root.path() + "/absent.ini").c_str()), 0);
  EXPECT_EQ(untouched.frequency, 7);
}

}  // namespace
