// The files the settings name or the program looks for: the pictures, the
// privacy text, the country table and the mailing and fax table.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "maker/check_steps.h"
#include "maker/new_product.h"
#include "maker/text_encoding.h"
#include "pages/dib.h"
#include "pages/privacy_page.h"
#include "platform/base/ascii_case.h"
#include "platform/dialog/dialog_units.h"
#include "platform/dialog/resource_module.h"
#include "platform/files/paths.h"
#include "platform/profile/private_profile.h"
#include "resources/control_ids.h"
#include "settings/country_tables.h"
#include "transmit/registration_form.h"

namespace maker {
namespace {

// The panel is laid out in dialog units: its pixels follow the desktop's
// dialog font. The classic font gives 6 x 13 base units; the sans-serif of a
// stock Linux desktop at 8 points is a pixel wider per character.
constexpr platform::BaseUnits kWideDesktopBaseUnits{7, 13};

// Opens the file in binary mode and reads at most `limit` bytes. The string is then cut to what
// was actually read, so a short file gives a shorter string, and a file that cannot be opened
// gives an empty one.
std::string ReadBytes(const std::string& path, std::size_t limit) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes(limit, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(limit));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

// Formats a width and height as "W x H", for example 164 and 314 as "164 x 314".
std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Why the program's reader returned no picture, told from the file's own header.
void ReportUnreadablePicture(CheckContext& context, const std::string& path, const char* what, int line,
                             std::string_view section, std::string_view key) {
  // The diagnosis runs in a fixed order: missing file, then not BMP, then a cut-short file, then a
  // damaged header. The first match is reported and ends the check. Only a missing file is
  // reported at the settings line of the key; the others point at the picture file itself.
  const long long size = platform::RegularFileSize(path.c_str());
  const std::string name = KeyName(section, key);
  if (size < 0) {
    context.Add(Severity::Error, "picture-missing", context.settings_path, line,
                std::string(what) + " " + path + " (" + name + ") does not exist: the panel stays empty.",
                "Put the picture there, or name the right file in " + name + ".");
    return;
  }
  // 14 bytes is the BMP file header: the "BM" signature, then the file's declared size in bytes 2
  // to 5.
  const std::string head = ReadBytes(path, 14);
  if (head.size() < 2 || head[0] != 'B' || head[1] != 'M') {
    // Only the first four bytes of the PNG signature are compared, just to add "but a PNG" to the
    // message.
    const bool png = head.substr(0, 4) == "\x89PNG";
    context.Add(Severity::Error, "picture-not-bmp", path, 0,
                std::string(what) + " is not a BMP file" + (png ? " but a PNG" : "") + ": the panel stays empty.",
                "Save the picture as a BMP file of 8 or 24 bits.");
    return;
  }
  // Bytes 2 to 5 are the declared size, least significant byte first. For example, bytes 54, 16,
  // 0, 0 give 54 + 16 * 256 = 4150. The top byte is widened to unsigned long before its shift by
  // 24, so a byte of 128 or more cannot overflow a signed int.
  const auto declared = static_cast<long long>(static_cast<unsigned char>(head[2]) |
                                               static_cast<unsigned char>(head[3]) << 8 |
                                               static_cast<unsigned char>(head[4]) << 16 |
                                               static_cast<unsigned long>(static_cast<unsigned char>(head[5])) << 24);
  // The declared size is only trusted when the whole 14-byte header was read. A header claiming
  // 4150 bytes in a 3000-byte file is reported as cut short.
  if (head.size() == 14 && declared > size) {
    context.Add(Severity::Error, "picture-truncated", path, 0,
                std::string(what) + " is cut short: its header says " + std::to_string(declared) +
                    " bytes, the file holds " + std::to_string(size) + ". The panel stays empty.",
                "Copy or save the picture again.");
    return;
  }
  // The file starts with "BM" and is not shorter than it claims, yet the reader still produced no
  // picture, so the rest of the header is taken as damaged or of an unknown kind.
  context.Add(Severity::Error, "picture-unreadable", path, 0,
              std::string(what) + " is a BMP file the program cannot read (its header is damaged or of an "
              "unknown kind): the panel stays empty.",
              "Save the picture again as a BMP file of 8 or 24 bits.");
}

// Checks a picture in the order the panel would meet its faults: not loaded, not drawable, missing
// rows, too large for the panel. Only when it passes all of these is a note with its size and
// depth added. `dialog` names the page template whose side-picture control gives the panel's size.
void CheckPicture(CheckContext& context, const pages::SideBitmap& picture, const char* what, int dialog,
                  std::string_view section, std::string_view key) {
  const std::string path = InFolder(context, picture.bitmap_file.view());
  const int line = context.Line(section, key);
  // An empty bitmap means the program's own loader gave up, so the cause is read from the file's
  // header instead.
  if (picture.bitmap.empty()) {
    ReportUnreadablePicture(context, path, what, line, section, key);
    return;
  }
  const pages::DibLayout layout = pages::DescribeDib(picture.bitmap);
  if (!layout.drawable) {
    context.Add(Severity::Error, "picture-not-drawn", path, 0,
                std::string(what) + " has " + std::to_string(layout.bits) + " bits per pixel" +
                    (layout.compression != 0 ? ", compression " + std::to_string(layout.compression) : "") +
                    ": the panel does not draw it and stays empty.",
                "Save it as an uncompressed BMP of 8 or 24 bits (not 32 bits with bit fields).");
    return;
  }
  // Fewer rows in the data than the header's height means the lower part of the panel is never
  // painted.
  if (layout.rows_present < static_cast<std::size_t>(layout.height)) {
    context.Add(Severity::Error, "picture-truncated", path, 0,
                std::string(what) + " holds " + std::to_string(layout.rows_present) + " of its " +
                    std::to_string(layout.height) + " rows: the rest of the panel stays empty.",
                "Copy or save the picture again.");
    return;
  }
  // If the page template or its picture control is not found, `fits` stays empty. The size warning
  // is then skipped and only the note is written.
  const platform::DialogTemplate* page = platform::FindDialogTemplate(dialog);
  const platform::ControlTemplate* panel =
      page == nullptr ? nullptr : platform::FindControl(*page, resources::kIdcSideBitmap);
  std::string fits;
  if (panel != nullptr) {
    // The panel's dialog-unit rectangle is turned into pixels twice, with the classic base units
    // and with the wider ones. The message can then give the pixel size on both kinds of desktop.
    const platform::Rect narrow =
        platform::DialogUnitsToPixels(0, 0, panel->width, panel->height, platform::kClassicBaseUnits);
    const platform::Rect wide = platform::DialogUnitsToPixels(0, 0, panel->width, panel->height, kWideDesktopBaseUnits);
    fits = "; the panel is " + Size(narrow.Width(), narrow.Height()) + " pixels with the classic dialog font, " +
           Size(wide.Width(), wide.Height()) + " with the wider sans-serif of most Linux desktops";
    // Only a picture larger than the wider of the two rectangles is warned about. The hint still
    // offers the classic-font size as the one that fits everywhere.
    if (layout.width > wide.Width() || layout.height > wide.Height()) {
      context.Add(Severity::Warning, "picture-size", path, 0,
                  std::string(what) + " is " + Size(layout.width, layout.height) + " pixels" + fits +
                      ": the picture is never scaled, so its edges are cut on every desktop.",
                  "Draw it at most " + Size(wide.Width(), wide.Height()) + " pixels; " +
                      Size(narrow.Width(), narrow.Height()) + " fits every desktop.");
      return;
    }
  }
  context.Add(Severity::Note, "picture", path, 0,
              std::string(what) + ": " + Size(layout.width, layout.height) + " pixels, " +
                  std::to_string(layout.bits) + " bits per pixel" + (layout.core ? " (core header)" : "") + fits +
                  ".");
}

// Reports at most one encoding error. A UTF-16 or binary text ends the check at once. A not-UTF-8
// text only adds a warning and goes on to the size, placeholder and summary checks.
void CheckPrivacyBytes(CheckContext& context, const std::string& path, long long size) {
  // Reads one byte more than the page shows.
  const std::string bytes = ReadBytes(path, pages::kLargestPrivacyText + 1);
  const TextEncoding encoding = DetectEncoding(bytes);
  // `shown` is what the page displays: the bytes before the first zero byte, and never more than
  // kLargestPrivacyText. With no zero byte, find returns npos, and the limit wins the min.
  const std::string shown = bytes.substr(0, std::min(bytes.find('\0'), pages::kLargestPrivacyText));
  if (encoding == TextEncoding::Utf16LittleEndian || encoding == TextEncoding::Utf16BigEndian) {
    context.Add(Severity::Error, "privacy-encoding", path, 0,
                std::string("privacy.txt is ") + EncodingName(encoding) + ": the page shows its bytes as UTF-8 up to "
                "the first zero byte, " + std::to_string(shown.size()) + " bytes of the " + std::to_string(size) + ".",
                "Save privacy.txt as UTF-8.");
    return;
  }
  if (encoding == TextEncoding::Binary) {
    // The line of the first zero byte is given, because the page stops there.
    context.Add(Severity::Error, "privacy-encoding", path, LineAt(bytes, shown.size()),
                "privacy.txt holds a zero byte: the page shows the text only up to it, " +
                    std::to_string(shown.size()) + " bytes of the " + std::to_string(size) + ".",
                "Remove the zero bytes, or save the text again as UTF-8.");
    return;
  }
  if (encoding == TextEncoding::NotUtf8) {
    // Dereferenced without a test: a NotUtf8 result from DetectEncoding is taken to mean
    // FirstNonUtf8Byte finds a position.
    const std::size_t at = *FirstNonUtf8Byte(bytes);
    // A UTF-8 sequence is at most four bytes long. A sequence that starts within four bytes of the
    // read limit may only look broken because the read cut it.
    if (at < pages::kLargestPrivacyText - 4) {  // past that, only the cut made it so
      context.Add(Severity::Warning, "privacy-encoding", path, LineAt(bytes, at),
                  "privacy.txt is not UTF-8 from this line on (saved in another code page?): the page shows "
                  "replacement characters there.",
                  "Save privacy.txt as UTF-8.");
    }
  }
  if (static_cast<unsigned long long>(size) > pages::kLargestPrivacyText) {
    context.Add(Severity::Warning, "privacy-too-large", path, 0,
                "privacy.txt holds " + std::to_string(size) + " bytes: the page shows only the first " +
                    std::to_string(pages::kLargestPrivacyText) + ".",
                "Shorten the text, or link to the full policy from it.");
  }
  // The placeholder ends the check, so a placeholder text gets no summary note.
  if (bytes.find(kPrivacyPlaceholderMark) != std::string::npos) {
    context.Add(Severity::Warning, "privacy-placeholder", path, 0,
                "privacy.txt is still the placeholder that --new-product wrote.",
                "Replace it with the product's privacy policy.");
    return;
  }
  // Counts newlines, plus one when the last line has no newline. "a\nb" gives 2, "a\n" gives 1,
  // and an empty text gives 0.
  const auto lines = std::count(shown.begin(), shown.end(), '\n') + (shown.empty() || shown.back() == '\n' ? 0 : 1);
  context.Add(Severity::Note, "privacy-text", path, 0,
              "privacy.txt: " + std::to_string(size) + " bytes in " + std::to_string(lines) + " lines, " +
                  EncodingName(encoding) + "; the page shows it whole, with a scroll bar.");
}

// The codes the program compares: each chooses a variant of the form and its checks.
struct KnownCountry {
  // The code exactly as the program compares it, case included.
  const char* code;
  // Ends the message "its customers lose ...", so it is written as what those customers would no
  // longer get.
  const char* chooses;
  const char* names[4];    // what a table may call the country
  const char* aliases[4];  // codes a maker may write in its place
};
// Each entry's arrays are padded with nullptr, and Listed skips those. "UK" appears both as a name
// and as an alias of GBR: names are matched against the country's name, and aliases against its
// code.
constexpr KnownCountry kKnownCountries[] = {
    {"USA", "the United States form (a list of states, the ZIP code and telephone checks) and the modem",
     {"United States", "United States of America", "USA", nullptr}, {"US", "U.S.", "U.S.A.", nullptr}},
    {"CAN", "the Canadian form (a list of provinces, the postal code and telephone checks) and the modem",
     {"Canada", nullptr, nullptr, nullptr}, {"CA", "CDN", nullptr, nullptr}},
    {"DEU", "the German form", {"Germany", "Deutschland", nullptr, nullptr}, {"DE", "D", "GER", nullptr}},
    {"FRA", "the French form", {"France", nullptr, nullptr, nullptr}, {"FR", "F", nullptr, nullptr}},
    {"FXX", "the French form", {"France, Metropolitan", "Metropolitan France", nullptr, nullptr},
     {"FX", nullptr, nullptr, nullptr}},
    {"GBR", "the default country of customers whose language is English (United Kingdom)",
     {"United Kingdom", "Great Britain", "UK", nullptr}, {"GB", "UK", nullptr, nullptr}},
};

// Compares the two strings ignoring case, so "can" and "CAN" are the same text here.
bool SameText(std::string_view a, std::string_view b) { return platform::CompareIgnoringCase(a, b) == 0; }

template <typename List>
bool Listed(const List& list, std::string_view text) {
  // A null entry never matches, so the padded arrays can be passed whole.
  return std::any_of(std::begin(list), std::end(list),
                     [&](const char* entry) { return entry != nullptr && SameText(entry, text); });
}

// Where a run reads a file named without a folder: the system root's copy, else the product's.
std::string WhereRunReads(const char* name, bool& from_root) {
  // The copy under the system root takes precedence over the product's. `from_root` tells the
  // caller which of the two was chosen, so it can tell that the product's copy goes unread.
  const std::string root_copy = platform::ResolveProfilePath(name);
  from_root = platform::RegularFileSize(root_copy.c_str()) >= 0;
  return from_root ? root_copy : platform::FullPath(name);
}

// Finds the key's line in the table bytes read here, not in the settings file. The table is parsed
// again for each lookup.
int LineOfKey(const std::string& bytes, std::string_view section, std::string_view key) {
  return SettingsLines(bytes).KeyLine(section, key);
}

}  // namespace

// The side picture and the final offer picture are checked on their own. Each is either reported
// as switched off, as switched on without a file, or passed to CheckPicture against the page whose
// panel shows it.
void CheckPictures(CheckContext& context) {
  const ProductReading& reading = context.reading;
  const pages::SideBitmap& side = reading.side_picture;
  // With activate 0, a note is only useful when a file is named; with no file named there is
  // nothing to mention.
  if (side.activate == 0) {
    if (!side.bitmap_file.empty()) {
      context.AddAtKey(Severity::Note, "picture-off", "bitmap", "bitmap file",
                       "[bitmap] activate is 0: the side picture is not shown.");
    }
  } else if (side.bitmap_file.empty()) {
    context.AddAtKey(Severity::Warning, "picture-unnamed", "bitmap", "activate",
                     "[bitmap] activate is on but bitmap file names no picture: every page's panel stays empty.",
                     "Name the picture: bitmap file=side.bmp");
  } else {
    // The welcome page's template gives the panel size; the side picture appears on every page
    // through that same panel.
    CheckPicture(context, side, "The side picture", resources::kDialogWelcome, "bitmap", "bitmap file");
    if (side.display == 0) {
      context.AddAtKey(Severity::Note, "picture-off", "bitmap", "display",
                       "[bitmap] display is 0: the side picture is loaded but not drawn.");
    }
  }

  const pages::SideBitmap& offer = reading.offer_picture;
  const char* section = "Vexa Client Program Info";
  // Only the value 1 shows the final offer page; any other value counts as off.
  if (reading.show_aol == 1) {
    if (offer.bitmap_file.empty()) {
      context.AddAtKey(Severity::Warning, "picture-unnamed", section, "Show AOL",
                       "Show AOL is 1 but AOL Bitmap names no picture: the final offer page shows an empty frame.",
                       "Name the picture: AOL Bitmap=offer.bmp");
    } else {
      CheckPicture(context, offer, "The final offer picture", resources::kDialogFinalOffer, section, "AOL Bitmap");
    }
  } else if (!offer.bitmap_file.empty()) {
    context.AddAtKey(Severity::Note, "picture-off", section, "AOL Bitmap",
                     "Show AOL is not 1: the final offer page and its picture are not shown.");
  }
}

// The privacy text is read from the current directory, the product's folder, with no system-root
// lookup. A missing file and an empty file are told apart before any byte is read.
void CheckPrivacyText(CheckContext& context) {
  const std::string path = platform::FullPath(pages::kPrivacyFile);
  const long long size = platform::RegularFileSize(path.c_str());
  if (size < 0) {
    context.Add(Severity::Error, "privacy-missing", path, 0,
                "There is no privacy.txt beside the settings: the privacy page says \"File open failed.\" and "
                "shows no policy.",
                "Write the product's privacy policy, UTF-8, into privacy.txt.");
    return;
  }
  if (size == 0) {
    context.Add(Severity::Error, "privacy-empty", path, 0,
                "privacy.txt is empty: the privacy page says \"Zero bytes read.\" and shows no policy.",
                "Write the product's privacy policy into it.");
    return;
  }
  CheckPrivacyBytes(context, path, size);
}

// Reads the table the way a run would, then checks its encoding, each country's name and code, and
// the state lists of USA and CAN. It ends with a summary note and leaves the codes in the context
// for the later checks.
void CheckCountryTable(CheckContext& context) {
  bool from_root = false;
  const std::string path = WhereRunReads(settings::kCountryStateFile, from_root);
  if (platform::RegularFileSize(path.c_str()) < 0) {
    context.Add(Severity::Error, "countries-missing", path, 0,
                "There is no cou_sta.ini: the location page offers no country, so every customer gets the "
                "general form, without state, postal code or telephone checks.",
                "Ship a cou_sta.ini ([countries] with Name=CODE lines); vexa-register --new-product writes one.");
    return;
  }
  // At most 4 << 20 bytes, that is 4,194,304, are read. They are used for the encoding test and
  // for finding key lines.
  const std::string bytes = ReadBytes(path, 4 << 20);
  // The shadow note is only added when both copies exist and the root copy is the one a run reads.
  if (from_root && platform::RegularFileSize(platform::FullPath(settings::kCountryStateFile).c_str()) >= 0) {
    context.Add(Severity::Note, "countries-shadowed", path, 0,
                "A run reads this cou_sta.ini in the system root, not the product's own, which is left unread.");
  }
  const TextEncoding encoding = DetectEncoding(bytes);
  if (encoding == TextEncoding::Utf8WithMark) {
    context.Add(Severity::Error, "countries-encoding", path, 1,
                "cou_sta.ini starts with a UTF-8 byte-order mark, which a run takes for part of the first line: "
                "its first section is never read.",
                "Save the file as UTF-8 without a byte-order mark.");
  } else if (encoding != TextEncoding::Utf8) {
    context.Add(Severity::Warning, "countries-encoding", path, 0,
                std::string("cou_sta.ini is ") + EncodingName(encoding) + "; the program reads UTF-8.",
                "Save the file as UTF-8.");
  }

  std::vector<std::string> names;
  // A false return from the program's own reader is taken as a section with no entries, and
  // nothing after it can be checked.
  if (!settings::ReadLocationKeys(settings::kCountriesSection, names)) {
    context.Add(Severity::Error, "countries-empty", path, 0,
                "cou_sta.ini has no [countries] with entries: the location page offers no country.",
                "Write [countries] and a line Name=CODE for each country, e.g. Canada=CAN.");
    return;
  }
  std::vector<std::string> codes;
  std::vector<std::string> flagged;  // known codes a wrong code already reported
  for (const std::string& name : names) {
    char code[128] = "";
    // The code is looked up through the program's reader into a 128-byte buffer, so codes longer
    // than 7 bytes arrive whole and can be reported.
    settings::LookupAbbreviation(settings::kCountriesSection, name.c_str(), code, sizeof code);
    const int line = LineOfKey(bytes, settings::kCountriesSection, name);
    if (name.size() > 63) {
      context.Add(Severity::Error, "country-name-too-long", path, line,
                  "The country name \"" + name + "\" is longer than 63 bytes: once chosen it is cut and then names "
                  "no entry, so the customer's country code is lost.",
                  "Shorten the name to 63 bytes.");
    }
    // Shows what a run keeps: "ABCDEFGHI" is reported as kept as "ABCDEFG".
    if (std::string_view(code).size() > 7) {
      context.Add(Severity::Error, "country-code-too-long", path, line,
                  "The code of \"" + name + "\", \"" + code + "\", is longer than 7 bytes: a run keeps \"" +
                      std::string(code, 7) + "\".",
                  "Write a code of at most 7 letters; the program knows USA, CAN, DEU, FRA, FXX and GBR.");
    }
    for (const KnownCountry& known : kKnownCountries) {
      // A code that is an alias, or a name that is one of the known names, is an error when the
      // code is not the known code in any case. "Germany=DE" matches both tests for DEU and gives
      // a single error with the hint "Germany=DEU".
      const bool alias = Listed(known.aliases, code) && !SameText(code, known.code);
      const bool named = Listed(known.names, name) && !SameText(code, known.code);
      if (alias || named) {
        context.Add(Severity::Error, "country-code", path, line,
                    "\"" + name + "\" has the code \"" + code + "\": the program knows this country only as \"" +
                        known.code + "\", so its customers lose " + known.chooses + ".",
                    name + "=" + known.code);
        flagged.emplace_back(known.code);
      } else if (SameText(code, known.code) && code != std::string_view(known.code)) {
        context.Add(Severity::Warning, "country-code-case", path, line,
                    "\"" + name + "\" has the code \"" + code + "\": the form takes it, but the customer's state "
                    "is saved as typed instead of by its name, which needs \"" + known.code + "\" exactly.",
                    name + "=" + known.code);
        flagged.emplace_back(known.code);
      }
    }
    // Codes are compared exactly, and before the current one is added. The first holder of a code
    // is never reported, and each later one is.
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
      context.Add(Severity::Warning, "duplicate-code", path, line,
                  "\"" + name + "\" has the code \"" + code + "\" of a country above it: a customer whose record holds "
                  "that code is shown the first of them.");
    }
    codes.emplace_back(code);
  }
  // CheckMailFax and CheckModemChannel read these codes from the context, so this check has to run
  // before them.
  context.country_codes = codes;

  std::string present, absent;
  for (const KnownCountry& known : kKnownCountries) {
    const bool has = std::find(codes.begin(), codes.end(), known.code) != codes.end();
    (has ? present : absent) += (has ? present : absent).empty() ? known.code : std::string(", ") + known.code;
    // Only the United States and Canadian forms need a state or province list. A code that is
    // present names a section of that same name.
    if (has && (SameText(known.code, "USA") || SameText(known.code, "CAN"))) {
      std::vector<std::string> states;
      settings::ReadLocationKeys(known.code, states);
      if (states.empty()) {
        context.Add(Severity::Error, "states-missing", path, 0,
                    std::string("cou_sta.ini names ") + known.code + " but has no [" + known.code +
                        "] of states or provinces: its customers get an empty list they must choose from, and "
                        "cannot register.",
                    std::string("Write [") + known.code + "] with a line Name=CODE for each state or province.");
      }
    }
  }
  std::string summary = "cou_sta.ini: " + std::to_string(names.size()) + " countries";
  // Counts each state section that the reader finds with entries, whether or not its country is
  // listed.
  for (const char* section : {"USA", "CAN"}) {
    std::vector<std::string> states;
    if (settings::ReadLocationKeys(section, states)) summary += ", " + std::to_string(states.size()) + " in [" + section + "]";
  }
  summary += ". Codes that choose a form variant: " + (present.empty() ? std::string("none") : present) + " present";
  // Known codes missing from the table are named, since their form variants can never be chosen.
  if (!absent.empty()) summary += "; " + absent + " absent, so those variants are never offered";
  context.Add(Severity::Note, "countries", path, 0, summary + ".");
}

// Does nothing more than an optional note when mail and fax are off. Otherwise it looks up the
// address block for each country the customer can choose, the way the form does, and gathers those
// with no fax number or no address.
void CheckMailFax(CheckContext& context) {
  bool from_root = false;
  const std::string path = WhereRunReads(transmit::kMailFaxFile, from_root);
  const bool exists = platform::RegularFileSize(path.c_str()) >= 0;
  if (context.reading.dialog.allow_mail_fax == 0) {
    if (exists) {
      context.Add(Severity::Note, "mailfax-unused", path, 0,
                  "allow Mail/FAX is 0: the printed form is not offered and MailFax.ini is not read.");
    }
    return;
  }
  if (!exists) {
    context.AddAtKey(Severity::Error, "mailfax-missing", "Vexa Dialog GUI", "allow Mail/FAX",
                     "allow Mail/FAX offers the printed form, but there is no MailFax.ini: the form names no fax "
                     "number and no address to send it to.",
                     "Ship a MailFax.ini with a [DEFAULT] naming an address block that has FAX and Mail1 to Mail8.");
    return;
  }
  // Every country the customer can choose, and one the table does not name.
  std::vector<std::string> codes = context.country_codes;
  // The empty code stands for a customer whose country has no section of its own, so the [DEFAULT]
  // route is tried too.
  codes.emplace_back();
  std::vector<std::string> no_fax, no_address;
  for (const std::string& code : codes) {
    settings::UserInfo user;
    user.country_abbreviation = code.c_str();
    const transmit::FormAddress address = transmit::LookUpFormAddress(user);
    const std::string shown = code.empty() ? "a country without a section" : code;
    if (address.fax.empty()) no_fax.push_back(shown);
    // The first address line being empty is taken to mean that no address block was found.
    if (address.lines[0].empty()) no_address.push_back(shown);
  }
  // Names at most five items: seven items are written as five names "and 2 more".
  const auto list = [](const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < 5; ++i) text += (i == 0 ? "" : ", ") + items[i];
    if (items.size() > 5) text += " and " + std::to_string(items.size() - 5) + " more";
    return text;
  };
  if (!no_fax.empty() || !no_address.empty()) {
    std::string message = "The printed form names ";
    if (!no_fax.empty()) message += "no fax number for " + list(no_fax);
    if (!no_fax.empty() && !no_address.empty()) message += ", and ";
    if (!no_address.empty()) message += "no address for " + list(no_address);
    // A missing address makes the result an error, since the form cannot be mailed. Missing fax
    // numbers alone only make it a warning.
    context.Add(no_address.empty() ? Severity::Warning : Severity::Error, "mailfax-block", path, 0, message + ".",
                "Give [DEFAULT] (or the country's section) MailFax=<block>, and that block FAX and Mail1 to Mail8; "
                "a block that lacks them takes them from the block [Z$_] names.");
  }
}

}  // namespace maker
