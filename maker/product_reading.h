// A product read as a run reads it: the program's own readers, each called as
// start-up, the pages and the channels call it, while the profile layer
// reports every read. Nothing is written: the data files are only read, and
// no directory is made.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "pages/side_bitmap.h"
#include "pages/thank_you_page.h"
#include "pages/welcome_page.h"
#include "platform/profile/profile_read_log.h"
#include "settings/dialog_settings.h"
#include "settings/launch_control.h"
#include "settings/product_identification.h"
#include "settings/program_records.h"
#include "settings/user_info.h"
#include "transmit/transmission_settings.h"

namespace maker {

struct ProductReading {
  std::vector<platform::ProfileRead> reads;  // every read, in order, of whatever file
  std::string redirect_file;                 // the identification's own file, when one is named
  settings::ProductIdentification identification;
  platform::FixedText<8> revision;
  std::string data_file;  // the version-level data file, resolved without being made
  settings::DialogSettings dialog;
  settings::ClientProgramInfo client;
  settings::UserInfo contact_defaults;
  settings::LaunchControl launch;
  settings::ReminderOffers reminder;
  int do_survey = 0;
  int show_aol = 0;
  bool intro_active = false;
  std::array<pages::IntroOffer, 3> intro;
  bool adult_product = false;
  pages::ThankYouSettings thank_you;
  pages::SideBitmap side_picture;   // loaded as every page loads it
  pages::SideBitmap offer_picture;  // loaded as the final offer page loads it
  transmit::TransmissionSettings transmission;
};

// Reads the product whose settings file is `settings_path`, against the current
// directory (the product's folder, as in a run).
[[nodiscard]] ProductReading ReadProductAsARunDoes(const std::string& settings_path);

}  // namespace maker
