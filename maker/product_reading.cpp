/*
 * Reads a product with the program's own readers, called in the order a run calls them. Start-up
 * comes first, then the driver and page settings, then the transmission settings. For the whole
 * sequence an observer appends every profile read to `reading.reads`, and the redirect file is
 * found by scanning those records. The caller's observer is put back before the result is
 * returned.
 */
#include "maker/product_reading.h"

#include "pages/final_offer_page.h"
#include "platform/files/paths.h"
#include "userinfo/user_info_file.h"

namespace maker {

ProductReading ReadProductAsARunDoes(const std::string& settings_path) {
  ProductReading reading;
  // The observer is installed before the first reader, so every read, including the
  // identification's, is recorded.
  const platform::ProfileReadObserver previous = platform::SetProfileReadObserver(
      [&reading](const platform::ProfileRead& read) { reading.reads.push_back(read); });
  const char* settings = settings_path.c_str();

  // Start-up, in its order.
  settings::ReadProductIdentification(settings, reading.identification);
  platform::FixedText<260> redirect;
  // Only the identification's reads are recorded at this point. If "file redirect" is read more
  // than once, the last read that has a value wins.
  for (const platform::ProfileRead& read : reading.reads) {
    if (read.key == "file redirect" && read.value) redirect = read.value->c_str();
  }
  if (!redirect.empty()) reading.redirect_file = platform::FullPath(redirect.view());
  char data_file[platform::kMaxPath] = "";
  // If the path cannot be resolved, `data_file` stays empty, and the empty string is what
  // ReadClientProgramInfo gets.
  if (settings::ResolveLocation(data_file, sizeof data_file, settings::kVersionLevel, reading.identification)) {
    reading.data_file = data_file;
  }
  settings::ReadRevision(reading.revision, settings);
  settings::ReadClientProgramInfo(reading.client, settings, reading.data_file.c_str(), settings::SourceKind::IniFile);
  settings::ReadDialogSettings(reading.dialog, settings, settings::SourceKind::IniFile);
  userinfo::ReadContactDefaults(reading.contact_defaults, settings, settings::SourceKind::IniFile);
  settings::ReadLaunchControl(reading.launch, settings);

  // The driver, the pages and "Complete at a Later Time".
  reading.do_survey = settings::ReadDoSurvey(settings);
  reading.show_aol = settings::ReadShowAol(settings);
  reading.intro_active = pages::IntroOffersActive(settings);
  for (std::size_t line = 0; line < reading.intro.size(); ++line) {
    reading.intro[line] = pages::ReadIntroOffer(settings, line + 1);
  }
  reading.adult_product = pages::IsAdultProduct(settings);
  reading.reminder = settings::ReadReminderOffers(settings);
  pages::LoadSideBitmap(settings, nullptr, 0, reading.side_picture);
  pages::ReadThankYouSettings(settings, reading.thank_you);
  pages::ReadFinalOfferPicture(settings, reading.offer_picture.bitmap_file);
  // The picture is loaded only when the final offer reader named a file.
  if (!reading.offer_picture.bitmap_file.empty()) pages::LoadFixedSideBitmap(nullptr, 0, reading.offer_picture);

  // The channels.
  transmit::ReadTransmissionSettings(settings, reading.transmission);

  // The lambda holds a reference to the local `reading`, so the previous observer must be back in
  // place before the function returns.
  platform::SetProfileReadObserver(previous);
  return reading;
}

}  // namespace maker
