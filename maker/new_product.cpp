/*
 * Builds a new product folder as a starting point: a settings file, the built-in country table, a
 * privacy-text placeholder, two placeholder bitmaps and two symbolic links. WriteNewProduct first
 * checks the two names and that the folder is new or empty, then writes the five files in a fixed
 * order, stopping at the first failure, and only then makes the links. NewSettingsFile walks
 * SettingsReference in its own order and writes a new [section] header each time a row's section
 * differs from the previous row's. Each key is written with its description, type, range and
 * default as wrapped "; " comment lines, followed by its starting value.
 */
#include "maker/new_product.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "maker/settings_reference.h"
#include "platform/dialog/dialog_units.h"
#include "platform/dialog/resource_module.h"
#include "platform/profile/profile_document.h"
#include "resources/control_ids.h"

namespace maker {

// The demo's country table, built in (maker/country_table.cpp is generated from demo/cou_sta.ini).
extern const unsigned char kCountryTable[];
// Byte count of kCountryTable, which WriteNewProduct writes unchanged as cou_sta.ini.
extern const std::size_t kCountryTableSize;

namespace {

namespace fs = std::filesystem;

// Most characters of comment text on one "; " line before AddComment wraps it.
constexpr std::size_t kCommentWidth = 96;

// The keys --new-product sets to something other than the default, so that the
// folder's own files are used; every other key stands at its default.
struct StartingValue {
  const char* section;
  const char* key;
  // Where the value comes from: the company or product name passed in, or the fixed text in the
  // next field.
  enum class From { Company, Product, Text } from;
  const char* text;
};
// Looked up by exact, case-sensitive section and key; the first matching entry wins, and any key
// not listed gets the default rule at the end of StartingValueOf.
constexpr StartingValue kStartingValues[] = {
    {"Product Identification", "company", StartingValue::From::Company, nullptr},
    {"Product Identification", "product", StartingValue::From::Product, nullptr},
    {"Product Identification", "version", StartingValue::From::Text, "1.0"},
    {"Vexa Dialog GUI", "Product Name", StartingValue::From::Product, nullptr},
    {"Vexa Dialog GUI", "Company Name", StartingValue::From::Company, nullptr},
    {"Vexa Client Program Info", "AOL Bitmap", StartingValue::From::Text, "offer.bmp"},
    {"bitmap", "activate", StartingValue::From::Text, "1"},
    {"bitmap", "display", StartingValue::From::Text, "1"},
    {"bitmap", "bitmap file", StartingValue::From::Text, "side.bmp"},
    {"bitmap", "fill background", StartingValue::From::Text, "1"},
    {"bitmap", "red index", StartingValue::From::Text, "255"},
    {"bitmap", "green index", StartingValue::From::Text, "255"},
    {"bitmap", "blue index", StartingValue::From::Text, "255"},
    {"bitmap", "vertical", StartingValue::From::Text, "CENTERED"},
    {"bitmap", "horizontal", StartingValue::From::Text, "CENTERED"},
};

// Written as comments only: the run's own record (the program sets them), and the older section.
bool LeftOut(const SettingKey& row) {
  // A row whose behaviour text holds this phrase, or any row of [Register Options], is written
  // behind ";" so a run never reads it.
  const std::string_view behaviour = row.behaviour;
  return behaviour.find("a product leaves it out") != std::string_view::npos ||
         std::string_view(row.section) == "Register Options";
}

// Breaks at the last space at or before column 96, or cuts hard at 96 when there is none; each
// piece gets "; " and a CRLF. Example: 150 characters with spaces at 80 and 100 give a line of 80
// characters, then the remaining 69 after the space is dropped.
void AddComment(std::string& text, std::string_view comment) {
  while (!comment.empty()) {
    std::size_t take = comment.size();
    if (take > kCommentWidth) {
      // The search includes position 96 itself, so a space there yields a piece of exactly 96
      // characters.
      take = comment.rfind(' ', kCommentWidth);
      // A take of 0 would remove nothing and repeat forever, so a space at the very start also
      // forces the hard cut.
      if (take == std::string_view::npos || take == 0) take = kCommentWidth;
    }
    text += "; " + std::string(comment.substr(0, take)) + "\r\n";
    comment.remove_prefix(take);
    while (!comment.empty() && comment.front() == ' ') comment.remove_prefix(1);
  }
}

// Example: a reference default of "255" is written as 255, but a default text containing a space
// is treated as a description and left empty.
std::string StartingValueOf(const SettingKey& row, const std::string& company, const std::string& product) {
  for (const StartingValue& value : kStartingValues) {
    if (std::string_view(value.section) != row.section || std::string_view(value.key) != row.key) continue;
    switch (value.from) {
      case StartingValue::From::Company:
        return company;
      case StartingValue::From::Product:
        return product;
      case StartingValue::From::Text:
        return value.text;
    }
  }
  // A default the program supplies itself is written as an empty value.
  const std::string_view written = row.default_value;
  return written.find(' ') == std::string_view::npos ? std::string(written) : std::string();
}

// Rejects bytes 0x00–0x1F and DEL, which would break a key=value line; bytes 0x80 and above, as in
// UTF-8 names, pass.
bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// Takes the side-bitmap control's size from the dialog's template and converts it from dialog
// units to pixels; if the template or control is not found it uses 140 by 366.
platform::Rect PanelPixels(int dialog) {
  const platform::DialogTemplate* page = platform::FindDialogTemplate(dialog);
  const platform::ControlTemplate* panel =
      page == nullptr ? nullptr : platform::FindControl(*page, resources::kIdcSideBitmap);
  if (panel == nullptr) return {0, 0, 140, 366};
  return platform::DialogUnitsToPixels(0, 0, panel->width, panel->height, platform::kClassicBaseUnits);
}

// Writes the low byte first, as the bitmap format's little-endian fields need.
void PutU16(std::string& bytes, unsigned value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8 & 0xFF);
}
void PutU32(std::string& bytes, std::uint32_t value) {
  PutU16(bytes, value & 0xFFFF);
  PutU16(bytes, value >> 16);
}

// An uncompressed 24-bit picture of the panel's size: a soft gradient in a frame,
// to be replaced by the product's own.
std::string PlaceholderPicture(int width, int height) {
  // Each pixel row is padded to a multiple of 4 bytes; for example, width 141 gives 423 bytes,
  // rounded up to 424.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::uint32_t pixels = static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height));
  std::string bytes = "BM";
  // File size: 14 bytes of file header plus 40 of info header (54), plus the padded pixel data.
  PutU32(bytes, 54 + pixels);
  PutU32(bytes, 0);
  // Offset of the pixel data, right after the two headers.
  PutU32(bytes, 54);
  PutU32(bytes, 40);
  PutU32(bytes, static_cast<std::uint32_t>(width));
  // A positive height means rows are stored bottom-up; row counts from the top, so the first line
  // stored is row height-1.
  PutU32(bytes, static_cast<std::uint32_t>(height));
  PutU16(bytes, 1);
  PutU16(bytes, 24);
  // Compression (none), image size, two resolutions and two palette counts, all zero.
  for (int i = 0; i < 6; ++i) PutU32(bytes, 0);
  for (int row = height - 1; row >= 0; --row) {  // bottom row first
    std::string line;
    for (int x = 0; x < width; ++x) {
      const bool frame = x < 3 || row < 3 || x >= width - 3 || row >= height - 3;
      // Runs from 235 at the top toward 175 at the bottom; for height 366, row 183 gives 235 - 30
      // = 205.
      const int shade = 235 - 60 * row / std::max(height, 1);
      const auto grey = static_cast<char>(frame ? 120 : shade);
      line += grey;  // blue
      line += grey;  // green
      // Red sits 10 above blue and green, capped at 255, which gives a slight warm tint; the pixel
      // bytes are in blue, green, red order.
      line += static_cast<char>(frame ? 120 : std::min(255, shade + 10));  // red
    }
    line.resize(stride, '\0');
    bytes += line;
  }
  return bytes;
}

// Begins with kPrivacyPlaceholderMark so the checker can tell the text has not been replaced yet.
std::string PrivacyPlaceholder(const std::string& company, const std::string& product) {
  return std::string(kPrivacyPlaceholderMark) + " with the privacy policy of " + company + " for " + product +
         ".\r\n\r\n"
         "The registration wizard shows this file, privacy.txt, on its privacy page, each paragraph\r\n"
         "wrapped at the page's width (UTF-8 text, up to 1 MiB). Say what a registration collects (the\r\n"
         "customer's name, postal address, telephone number, e-mail address, age group and country, and\r\n"
         "the questionnaire's answers), what you use it for, with whom you share it when the customer\r\n"
         "agrees to that on the contact page, how long you keep it, and how a customer reaches you about\r\n"
         "it.\r\n";
}

// Write errors can surface only when close flushes the data, so the stream state is tested after
// close; error is set only on failure.
bool WriteFile(const fs::path& path, std::string_view bytes, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) error = "cannot write " + path.string();
  return static_cast<bool>(file);
}

}  // namespace

std::string NewSettingsFile(const std::string& company, const std::string& product) {
  std::string text;
  AddComment(text, "The registration wizard's settings for " + product + " by " + company +
                       ", written by vexa-register --new-product. Every key the program reads stands here at "
                       "its default, with what it does (docs/product-settings.md of the program's sources is the "
                       "same reference). A key written as a comment is one a product leaves out.");
  AddComment(text, "The file is UTF-8 without a byte-order mark; a longer text than a key takes is cut. When you "
                   "have changed it, run: vexa-register --check <this folder>");
  std::string section;
  for (const SettingKey& row : SettingsReference()) {
    if (row.section != section) {
      section = row.section;
      text += "\r\n[" + section + "]\r\n";
    }
    text += "\r\n";
    AddComment(text, std::string(row.does) + " " + row.behaviour);
    std::string type = TypeText(row);
    const std::string range = RangeText(row);
    if (!range.empty()) type += "; " + range;
    // The "default" part is added only when the reference gives a non-empty default.
    if (row.default_value[0] != '\0') type += "; default " + std::string(row.default_value);
    AddComment(text, "(" + type + ")");
    // A left-out row stays in the file as a commented line, with its starting value still shown.
    text += (LeftOut(row) ? ";" : "") + std::string(row.key) + "=" + StartingValueOf(row, company, product) + "\r\n";
  }
  return text;
}

// Returns a message rather than throwing; files already written are left in place when a later
// step fails.
std::string WriteNewProduct(const NewProductOptions& options) {
  const fs::path folder(options.folder);
  if (options.company.empty() || options.product.empty()) return "--company and --product need a name each";
  // Limits are in bytes, not characters, so a multibyte UTF-8 name reaches them sooner.
  if (HasControlCharacter(options.company) || HasControlCharacter(options.product) ||
      options.company.size() > 63 || options.product.size() > 127) {
    return "a name may not hold line ends or other control characters, and must fit its key (company name 63 "
           "bytes, product name 127)";
  }
  std::error_code error;
  // symlink_status looks at a link itself, so a dangling link counts as existing and is refused; a
  // link to an empty folder passes, because is_directory and is_empty follow it.
  if (fs::exists(fs::symlink_status(folder, error))) {
    if (!fs::is_directory(folder, error) || !fs::is_empty(folder, error)) {
      return folder.string() + " exists and is not an empty folder: --new-product writes only a new one";
    }
  } else if (!fs::create_directories(folder, error)) {
    return "cannot make " + folder.string() + ": " + error.message();
  }

  std::string problem;
  // Each placeholder bitmap is sized to the panel it fills on its page.
  const platform::Rect side = PanelPixels(resources::kDialogWelcome);
  const platform::Rect offer = PanelPixels(resources::kDialogFinalOffer);
  const std::string_view countries(reinterpret_cast<const char*>(kCountryTable), kCountryTableSize);
  // Short-circuit order: the first WriteFile that fails stops the chain, and problem holds that
  // file's message.
  if (!WriteFile(folder / "vexa32.ini", NewSettingsFile(options.company, options.product), problem) ||
      !WriteFile(folder / "cou_sta.ini", countries, problem) ||
      !WriteFile(folder / "privacy.txt", PrivacyPlaceholder(options.company, options.product), problem) ||
      !WriteFile(folder / "side.bmp", PlaceholderPicture(side.Width(), side.Height()), problem) ||
      !WriteFile(folder / "offer.bmp", PlaceholderPicture(offer.Width(), offer.Height()), problem)) {
    return problem;
  }
  // The targets refer to the caller's option strings, which outlive this loop.
  const struct {
    const char* name;
    const std::string& target;
  } links[] = {{"vexa-register", options.program}, {"libwirex.so", options.posting_library}};
  for (const auto& link : links) {
    // create_symlink does not require the target to exist, so a wrong program path still gives a
    // link, which just dangles.
    fs::create_symlink(link.target, folder / link.name, error);
    if (error) return "cannot link " + (folder / link.name).string() + " to " + link.target + ": " + error.message();
  }
  return {};
}

}  // namespace maker
