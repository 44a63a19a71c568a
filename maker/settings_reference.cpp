/*
 * Holds the constant table of every settings key the registration program reads and answers
 * questions about it. Each row gives a section and key with its type, text buffer size, default,
 * bounds, choices, two documentation texts and a flag. SettingsReference hands out the table in
 * its written order, which is the order the Markdown page lists it. FindSetting and IsKnownSection
 * match names through Folded. NearestKey and NearestSection suggest the closest known name through
 * EditDistance and Nearest, and TypeText and RangeText render a row's type and range columns. The
 * rows of one section stand next to each other, and both NearestSection and the page's headings
 * rely on that.
 */
#include "maker/settings_reference.h"

#include <algorithm>
#include <vector>

#include "platform/base/ascii_case.h"
#include "platform/profile/profile_document.h"

namespace maker {
namespace {

using T = ValueType;
// A bound of kAny leaves that side open. RangeText prints only the bounds that are set, and a row
// with neither bound and no choices prints nothing, which the page shows as "any". Of all rows,
// only baud and protocol set the last field to true.
constexpr std::nullopt_t kAny = std::nullopt;

// The "how it is read" text for keys the program only hands on. Every row that uses it has "Passed
// to the questionnaire." as its first text.
constexpr char kCarried[] =
    "Kept in the run's record for the questionnaire library, which receives the whole section; the program "
    "itself does nothing with it.";
// Used by every [Register Options] row except Registration Phone Number. Those rows mirror keys of
// [Vexa Dialog GUI] with the same names and limits.
constexpr char kOlder[] =
    "Read only when the file has no [Vexa Dialog GUI] section at all (an older settings file): then it stands "
    "for the key of the same name there.";
// Used by the rows whose value each run replaces in its own record: the exe type and version, the
// four result texts, transmit type and reminder mode.
constexpr char kRunRecord[] =
    "The starting value of the run's record, which the run writes to the data files; a product leaves it out.";
// Used by Text rows with nothing further to say than that a value longer than the row's buffer
// size allows is cut.
constexpr char kTextCut[] = "A longer value is cut.";
// Used by Integer rows that accept any number and have no other rule.
constexpr char kNumber[] = "A value that is not a number reads as 0.";

// Each row: section, key, type, text buffer, default, minimum, maximum, choices, what it does, how it is
// read, and whether a value outside the range or the choices makes the channel fail.
constexpr SettingKey kReference[] = {
    // Names the data files' folders; read at every start.
    {"Product Identification", "file redirect", T::Text, 260, "", kAny, kAny, nullptr,
     "Another INI file to read the five keys below from, instead of this one.",
     "A relative name is taken against the product's folder. Empty: the keys below come from this file.", false},
    {"Product Identification", "company", T::Text, 256, "", kAny, kAny, nullptr,
     "The first folder below the data store, <root>/QHSTORE/SCOPEUSR/SOFTWARE/<company>; its VEXA.INI is "
     "shared by every product of the company.",
     "Empty leaves the folder level out. A '/' or '%' in it is written as %2F or %25 in the folder's name.", false},
    {"Product Identification", "family", T::Text, 256, "", kAny, kAny, nullptr,
     "The folder below the company's.", "Empty leaves the folder level out.", false},
    {"Product Identification", "product", T::Text, 256, "", kAny, kAny, nullptr,
     "The product's folder below the family's; also printed on the registration form.",
     "Empty leaves the folder level out.", false},
    {"Product Identification", "version", T::Text, 64, "", kAny, kAny, nullptr,
     "The version's folder below the product's, which holds the run's own data file; with revision it makes "
     "the version recorded and sent.",
     "Empty leaves the folder level out. When all five keys are empty the run has no data file of its own.", false},
    {"Product Identification", "product identification number", T::Text, 64, "", kAny, kAny, nullptr,
     "The product's number (SKU): recorded in the data file, sent as the registration's \"Serial Number\" "
     "and printed on the form.",
     "Only its first 15 bytes are kept and sent.", false},
    {"Product Identification Addenda", "revision", T::Text, 8, "", kAny, kAny, nullptr,
     "Appended to the version with a point: version 3.1 and revision 2 are recorded and sent as 3.1.2.",
     kTextCut, false},

    {"Vexa Dialog GUI", "Product Name", T::Text, 128, "", kAny, kAny, nullptr,
     "The product's name: fills %1 in every page title and message (\"Registration for %1\").",
     "Empty leaves the titles without a name.", false},
    {"Vexa Dialog GUI", "Product Parent", T::Text, 128, "", kAny, kAny, nullptr, "Passed to the questionnaire.",
     kCarried, false},
    {"Vexa Dialog GUI", "Product Family", T::Text, 128, "", kAny, kAny, nullptr, "Passed to the questionnaire.",
     kCarried, false},
    {"Vexa Dialog GUI", "Company Name", T::Text, 64, "", kAny, kAny, nullptr,
     "The maker's name in the welcome page's greeting, the privacy notice, the privacy page's title and the "
     "#IDS_INTRO_DISCOUNTS# offer.",
     kTextCut, false},
    {"Vexa Dialog GUI", "Brand Name", T::Text, 64, "", kAny, kAny, nullptr,
     "The brand in the welcome page's greeting (\"... from <company>, a brand of <brand>\").",
     "Empty: the greeting names the company alone.", false},
    {"Vexa Dialog GUI", "Program Manager Group Name", T::Text, 80, "", kAny, kAny, nullptr,
     "Passed to the questionnaire.", kCarried, false},
    {"Vexa Dialog GUI", "Program Manager Icon Name", T::Text, 80, "", kAny, kAny, nullptr,
     "Passed to the questionnaire.", kCarried, false},
    {"Vexa Dialog GUI", "Insist On EMail", T::Text, 8, "", kAny, kAny, nullptr, "Passed to the questionnaire.",
     kCarried, false},
    {"Vexa Dialog GUI", "trial variant", T::Integer, 0, "0", kAny, kAny, nullptr, "Passed to the questionnaire.",
     kCarried, false},
    {"Vexa Dialog GUI", "allow Mail/FAX", T::Switch, 0, "0", 0, 1, nullptr,
     "Offers \"&Print Form >\" on the method page; MailFax.ini then gives the fax number and the address the "
     "printed form is sent to.",
     "Any value but 0 offers it. A value that is not a number reads as 0.", false},
    {"Vexa Dialog GUI", "questionnaire DLL", T::Text, 260, "", kAny, kAny, nullptr,
     "The questionnaire library, run as the step after the customer's form when Do Survey is 1.",
     "A relative name is taken against the product's folder; a name ending in .dll that is not found is tried "
     "as lib<name>.so (questionnaire.dll finds libquestionnaire.so). A library that does not load, or has "
     "neither DoSurvey nor DoSurveyV2, is passed over without a word.", false},
    {"Vexa Dialog GUI", "questionnaire section name", T::Text, 64, "STAMP", kAny, kAny, nullptr,
     "The data file's section the questionnaire stores its answers in; the answers in STAMP are sent with "
     "the registration.",
     kTextCut, false},
    {"Vexa Dialog GUI", "no mail variant", T::Text, 8, "", kAny, kAny, nullptr, "Passed to the questionnaire.",
     kCarried, false},
    {"Vexa Dialog GUI", "bitmap variant", T::Text, 16, "QH", kAny, kAny, nullptr, "Passed to the questionnaire.",
     kCarried, false},

    {"Vexa Client Program Info", "Do Survey", T::ExactSwitch, 0, "0", 0, 1, nullptr,
     "Runs the questionnaire library (questionnaire DLL) as the step after the customer's form.",
     "Only exactly 1 runs it; any other value passes the step in both directions.", false},
    {"Vexa Client Program Info", "Show AOL", T::ExactSwitch, 0, "0", 0, 1, nullptr,
     "Shows the final offer page, the picture AOL Bitmap with \"&Finish\", at the end of a run that "
     "registered or ended with Register Later. It closes by itself after 40.5 seconds.",
     "Only exactly 1 shows it.", false},
    {"Vexa Client Program Info", "AOL Bitmap", T::Text, 260, "", kAny, kAny, nullptr,
     "The final offer page's picture: a BMP file, shown centred and unscaled.",
     "A relative name is taken against the product's folder. Empty or unreadable: the page shows an empty "
     "frame.", false},
    {"Vexa Client Program Info", "Adult Product", T::Switch, 0, "0", 0, 1, nullptr,
     "Hides the welcome page's choice \"Adult installing for a child\".", "Any value but 0 hides it.", false},
    {"Vexa Client Program Info", "No Vuvozeri", T::Integer, 0, "0", kAny, kAny, nullptr,
     "Kept in the run's record, which the questionnaire library receives; never written to the data files.",
     kNumber, false},
    {"Vexa Client Program Info", "vexa exe type", T::Text, 32, "", kAny, kAny, nullptr,
     "The kind of program; every start sets it to WIN32.", kRunRecord, false},
    {"Vexa Client Program Info", "vexa exe version", T::Text, 32, "", kAny, kAny, nullptr,
     "The program's version; every start sets it.", kRunRecord, false},
    {"Vexa Client Program Info", "register count", T::Integer, 0, "0", 0, kAny, nullptr,
     "The count of registrations; a registration adds 1.",
     "The count starts from this file's value at every run, not from the data file's, so the data files "
     "hold this value plus the last run's registration.", false},
    {"Vexa Client Program Info", "launch count", T::Integer, 0, "0", 0, kAny, nullptr,
     "The count of starts; every start adds 1.",
     "The count starts from this file's value at every run, so the data files hold this value plus 1.", false},
    {"Vexa Client Program Info", "display count", T::Short, 0, "0", 0, 32767, nullptr,
     "The count of starts in 16 bits; every start adds 1.",
     "The count starts from this file's value at every run; kept in 16 bits, so 40000 becomes -25536.", false},
    {"Vexa Client Program Info", "modem trans result", T::Text, 64, "", kAny, kAny, nullptr,
     "The modem channel's result text (\"ENOMODEM ;no modem was found\"); a modem attempt replaces it.",
     kRunRecord, false},
    {"Vexa Client Program Info", "tcpip trans result", T::Text, 64, "", kAny, kAny, nullptr,
     "The Internet channel's result text (\"0 ;successful transmission\"); an Internet attempt replaces it.",
     kRunRecord, false},
    {"Vexa Client Program Info", "print trans result", T::Text, 64, "", kAny, kAny, nullptr,
     "The printed form's result text; a print attempt replaces it.", kRunRecord, false},
    {"Vexa Client Program Info", "program exit code", T::Text, 64, "", kAny, kAny, nullptr,
     "How the run ended (\"IDOK ;successful registration\"); every run that shows pages replaces it.",
     kRunRecord, false},
    {"Vexa Client Program Info", "transmit type", T::Text, 32, "", kAny, kAny, nullptr,
     "The channel last tried: IP, MODEM or PRINT; every attempt replaces it.", kRunRecord, false},
    {"Vexa Client Program Info", "activate reminder mode", T::Integer, 0, "0", 0, 1, nullptr,
     "1 in a run started with /reminder; every start sets it from its command line.", kRunRecord, false},

    {"Launch Control", "only if unregistered", T::Switch, 0, "0", 0, 1, nullptr,
     "Refuses to run the wizard again for a product that is registered (\"%s has already been "
     "registered\").",
     "Any value but 0 refuses. /nonregonly on the command line refuses as well.", false},
    {"Launch Control", "frequency", T::Short, 0, "0", 0, 32767, nullptr,
     "In reminder runs (/reminder), the wizard shows on every frequency-th start.",
     "0 or less: a reminder run never shows it. Kept in 16 bits: 70000 becomes 4464.", false},
    {"Launch Control", "limit", T::Short, 0, "0", 0, 32767, nullptr,
     "The most reminders ever shown.",
     "0: a reminder run never shows the wizard. Kept in 16 bits.", false},
    {"reminder dialog", "activate", T::Switch, 0, "0", 0, 1, nullptr,
     "Lists the benefits below on \"Complete at a Later Time\", the page Register Later opens.",
     "Any value but 0 lists them.", false},
    {"reminder dialog", "offer1_text", T::Text, 256, "", kAny, kAny, nullptr,
     "The first benefit; #IDS_INTRO_UPDATES# and #IDS_INTRO_DISCOUNTS# stand for the program's own texts "
     "on updates of the product and offers of the company.",
     "Empty hides the line. Letter case does not count in the two markers.", false},
    {"reminder dialog", "offer2_text", T::Text, 256, "", kAny, kAny, nullptr, "The second benefit.",
     "Empty hides the line.", false},
    {"reminder dialog", "offer3_text", T::Text, 256, "", kAny, kAny, nullptr, "The third benefit.",
     "Empty hides the line.", false},

    {"bitmap", "activate", T::Switch, 0, "0", 0, 1, nullptr,
     "Loads the side picture of every page from bitmap file.", "0: no picture is loaded or drawn.", false},
    {"bitmap", "display", T::Switch, 0, "0", 0, 1, nullptr, "Draws the loaded side picture.",
     "0: the picture is loaded but not drawn.", false},
    {"bitmap", "bitmap file", T::Text, 260, "", kAny, kAny, nullptr,
     "The side picture: a BMP file of 1, 4, 8 or 24 bits, drawn unscaled in the panel on the left of every "
     "page, 93 x 225 dialog units (140 x 366 pixels with the classic dialog font, wider with a wider one).",
     "A relative name is taken against the product's folder. Missing or unreadable: the panel stays empty, "
     "without a message.", false},
    {"bitmap", "fill background", T::Switch, 0, "0", 0, 1, nullptr,
     "Fills the panel with the colour below before the picture is drawn.",
     "Only when the picture was loaded.", false},
    {"bitmap", "red index", T::ColourIndex, 0, "0", 0, 255, nullptr, "The background's red, 0 to 255.",
     "Only the low 8 bits count: 256 is 0.", false},
    {"bitmap", "green index", T::ColourIndex, 0, "0", 0, 255, nullptr, "The background's green, 0 to 255.",
     "Only the low 8 bits count.", false},
    {"bitmap", "blue index", T::ColourIndex, 0, "0", 0, 255, nullptr, "The background's blue, 0 to 255.",
     "Only the low 8 bits count.", false},
    {"bitmap", "vertical", T::Text, 32, "", kAny, kAny, "TOP|CENTERED|BOTTOM",
     "Where the picture stands in the panel from top to bottom.",
     "Letter case does not count; any other value, and none, puts it at the top.", false},
    {"bitmap", "horizontal", T::Text, 32, "", kAny, kAny, "LEFT|CENTERED|RIGHT",
     "Where the picture stands in the panel from left to right.",
     "Letter case does not count; any other value, and none, puts it at the left.", false},

    {"intro dialog", "activate", T::Switch, 0, "0", 0, 1, nullptr,
     "Lists the benefits of registering below on the welcome page.", "Any value but 0 lists them.", false},
    {"intro dialog", "offer1_text", T::Text, 256, "", kAny, kAny, nullptr,
     "The welcome page's first benefit; #IDS_INTRO_UPDATES# and #IDS_INTRO_DISCOUNTS# stand for the "
     "program's own texts.",
     "Empty hides the line.", false},
    {"intro dialog", "offer1_more_info", T::Text, 64, "", kAny, kAny, nullptr,
     "Not empty: the first benefit shows an information icon in place of its bullet.", kTextCut, false},
    {"intro dialog", "offer2_text", T::Text, 256, "", kAny, kAny, nullptr, "The second benefit.",
     "Empty hides the line.", false},
    {"intro dialog", "offer2_more_info", T::Text, 64, "", kAny, kAny, nullptr,
     "Not empty: the second benefit shows an information icon.", kTextCut, false},
    {"intro dialog", "offer3_text", T::Text, 256, "", kAny, kAny, nullptr, "The third benefit.",
     "Empty hides the line.", false},
    {"intro dialog", "offer3_more_info", T::Text, 64, "", kAny, kAny, nullptr,
     "Not empty: the third benefit shows an information icon.", kTextCut, false},

    {"thankyou dialog", "activate", T::Switch, 0, "0", 0, 1, nullptr,
     "Shows the reward below on the thank-you page after a registration.",
     "0: only the congratulation shows.", false},
    {"thankyou dialog", "reward title", T::Text, 128, "", kAny, kAny, nullptr, "The reward's heading.",
     kTextCut, false},
    {"thankyou dialog", "reward text 1", T::Text, 256, "", kAny, kAny, nullptr, "The reward's first text.",
     kTextCut, false},
    {"thankyou dialog", "reward text 2", T::Text, 256, "", kAny, kAny, nullptr, "The reward's second text.",
     kTextCut, false},
    {"thankyou dialog", "url text", T::Text, 256, "", kAny, kAny, nullptr,
     "The link's text, underlined; a click opens url in the customer's browser.", kTextCut, false},
    {"thankyou dialog", "url", T::Text, 256, "", kAny, kAny, nullptr, "Where the link leads.",
     "Opened as it stands by the desktop's opener (xdg-open).", false},

    {"Basic User Info (Vexa)", "email contact", T::Integer, 0, "0", 0, 1, nullptr,
     "Whether the contact page starts with \"tell me by e-mail\" ticked.",
     "Read at every start, and written into the version-level data file before the customer's earlier "
     "answers are read there, so a customer's earlier choice does not carry over.", false},
    {"Basic User Info (Vexa)", "mail contact", T::Integer, 0, "0", 0, 1, nullptr,
     "Whether the contact page starts with \"tell me by post\" ticked.", "As email contact.", false},
    {"Basic User Info (Vexa)", "phone contact", T::Integer, 0, "0", 0, 1, nullptr,
     "Whether the contact page starts with \"tell me by telephone\" ticked.", "As email contact.", false},
    {"Basic User Info (Vexa)", "email rental", T::Integer, 0, "0", 0, 1, nullptr,
     "Whether the contact page starts with sharing the e-mail address with other companies ticked.",
     "As email contact.", false},
    {"Basic User Info (Vexa)", "mail rental", T::Integer, 0, "0", 0, 1, nullptr,
     "Whether it starts with sharing the postal address ticked.", "As email contact.", false},
    {"Basic User Info (Vexa)", "phone rental", T::Integer, 0, "0", 0, 1, nullptr,
     "Whether it starts with sharing the telephone number ticked.", "As email contact.", false},
    {"Basic User Info (Vexa)", "Vuvozeri rental", T::Integer, 0, "0", 0, 1, nullptr,
     "A further sharing consent's starting value.", "The contact page always sets it to 0.", false},

    {"Transmission", "URL", T::Text, 256, "the program's built-in address", kAny, kAny, nullptr,
     "Where the Internet channel posts the registration: an http:// or https:// address whose path is "
     "/cgi-bin/ipreg.exe, where vexa_receiver or a server speaking the same exchange listens.",
     "Empty: the program's built-in address https://registration.vexa.example/cgi-bin/ipreg.exe, which "
     "belongs to no maker.", false},
    {"Transmission", "CGI Protocol Version", T::Text, 16, "1.0", kAny, kAny, nullptr,
     "Sent with every registration as its protocol version.", kTextCut, false},
    {"Transmission", "IP post Lib", T::Text, 261, "Wirex.dll", kAny, kAny, nullptr,
     "The Internet posting library, called in a helper process of the program's own; it needs the export "
     "WirexTransmit.",
     "A relative name is taken against the product's folder; Wirex.dll finds libwirex.so.", false},
    {"Transmission", "override WININET detect", T::Switch, 0, "0", 0, 1, nullptr,
     "Behaves as if the system had no Internet client library: every Internet attempt ends with "
     "\"WININET Required\".",
     "Any value but 0 turns it on.", false},
    {"Transmission", "Modem Phone Number", T::Text, 64, "", kAny, kAny, nullptr,
     "The number the modem dials, after the customer's dial-out prefix.",
     "Empty: Registration Phone Number of [Register Options].", false},
    {"Transmission", "port", T::Integer, 0, "1", 1, kAny, nullptr,
     "The modem's serial port N: <root>/dosdevices/comN when that link exists, else /dev/ttyS(N-1).",
     kNumber, false},
    {"Transmission", "baud", T::LeadingNumber, 64, "2400", kAny, kAny,
     "300|600|1200|2400|4800|9600|19200|38400|57600|115200|230400", "The serial line's speed.",
     "Its leading digits count (\"9600 baud\" is 9600), missing or empty gives 2400; the modem library opens "
     "the port only at one of the speeds listed, and fails with ENOPORTS at any other.", true},
    {"Transmission", "connect attempts", T::Integer, 0, "2", 1, kAny, nullptr,
     "How often the modem dials before it gives up.", "Less than 1 dials once.", false},
    {"Transmission", "connect time", T::Integer, 0, "70", 1, kAny, nullptr,
     "Seconds the modem waits for the line at each stage.", "Less than 1 waits 1 second.", false},
    {"Transmission", "protocol", T::Integer, 0, "2", 1, 2, nullptr,
     "The transfer protocol: 2 XMODEM-1K, 1 XMODEM.", "Any other value fails every modem attempt.", true},
    {"Transmission", "block size", T::Integer, 0, "1024", 1, kAny, nullptr,
     "The largest registration the modem library accepts, in bytes; raised to fit the registration file.",
     kNumber, false},
    {"Transmission", "info level", T::Integer, 0, "2", kAny, kAny, nullptr,
     "Passed to the modem library, which does nothing with it.", kNumber, false},
    {"Transmission", "options", T::Integer, 0, "0", kAny, kAny, nullptr,
     "Passed to the modem library, which does nothing with it.", kNumber, false},

    {"Register Options", "Registration Phone Number", T::Text, 64, "", kAny, kAny, nullptr,
     "The number the modem dials when Modem Phone Number of [Transmission] is empty.", kTextCut, false},
    {"Register Options", "Product Name", T::Text, 128, "", kAny, kAny, nullptr,
     "The product's name, in an older settings file.", kOlder, false},
    {"Register Options", "Product Parent", T::Text, 128, "", kAny, kAny, nullptr, "As in [Vexa Dialog GUI].",
     kOlder, false},
    {"Register Options", "Product Family", T::Text, 128, "", kAny, kAny, nullptr, "As in [Vexa Dialog GUI].",
     kOlder, false},
    {"Register Options", "Company Name", T::Text, 64, "", kAny, kAny, nullptr, "As in [Vexa Dialog GUI].",
     kOlder, false},
    {"Register Options", "Brand Name", T::Text, 64, "", kAny, kAny, nullptr, "As in [Vexa Dialog GUI].",
     kOlder, false},
    {"Register Options", "Program Manager Group Name", T::Text, 80, "", kAny, kAny, nullptr,
     "As in [Vexa Dialog GUI].", kOlder, false},
    {"Register Options", "Program Manager Icon Name", T::Text, 80, "", kAny, kAny, nullptr,
     "As in [Vexa Dialog GUI].", kOlder, false},
};

// The single form in which this file compares names: two names are equal here when their Folded
// forms are equal, so blanks around a name never decide a match.
std::string Folded(std::string_view name) { return platform::FoldCase(platform::TrimProfileBlanks(name)); }

// Insertions, deletions, substitutions and swaps of neighbours each count one.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] holds the distance between the first i characters of a and the first j of b. The table
  // has (a.size()+1)·(b.size()+1) entries, which stays small for names of a few dozen letters.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  // Turning a prefix into the empty string costs one deletion per character; building one from
  // nothing costs one insertion per character.
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The cheapest of three steps: drop a's last character, add b's last character, or pair the
      // two last characters, at no cost when they are equal.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // A swap of the last two characters counts as one edit from the distance before both.
      // "cmopany" against "company" therefore costs 1 rather than 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// Close enough to be a typing fault: a third of the name's letters at most, and never all of a short name.
std::string Nearest(std::string_view name, const std::vector<const char*>& candidates) {
  // The folded forms are compared, so letter case and surrounding blanks are never counted as
  // edits, but a winner is returned as the table spells it.
  const std::string wanted = Folded(name);
  // An empty or all-blank name gets no suggestion at all.
  if (wanted.empty()) return {};
  std::string best;
  // Only a distance below this bar can win. For the 8-letter "frequncy" the bar is 8/3+1 = 3, so
  // up to 2 edits pass and "frequency", 1 insertion away, is chosen. For names of one or two
  // letters the bar is 1, so only an exact folded match passes.
  std::size_t best_distance = wanted.size() / 3 + 1;
  for (const char* candidate : candidates) {
    const std::size_t distance = EditDistance(wanted, Folded(candidate));
    // The strict comparison keeps the earliest of equally near candidates, so table order breaks
    // ties. Each win lowers the bar to that distance.
    if (distance < best_distance && distance < wanted.size()) {
      best_distance = distance;
      best = candidate;
    }
  }
  // Empty when no candidate came under the bar, which callers take as having no suggestion.
  return best;
}

}  // namespace

// Returns a view of the static table, so the rows and any pointer to them outlive every caller.
// The page generator walks it in order and starts a heading each time the section changes. It
// prints an empty default as "empty" and a default that contains a blank, such as "the program's
// built-in address", as plain text rather than code.
std::span<const SettingKey> SettingsReference() { return kReference; }

const SettingKey* FindSetting(std::string_view section, std::string_view key) {
  // The query is folded once; each row's names are folded again on every comparison, in a linear
  // scan of the table.
  const std::string folded_section = Folded(section);
  const std::string folded_key = Folded(key);
  for (const SettingKey& row : kReference) {
    // Both names must match, because keys such as activate and offer1_text recur in several
    // sections, and Product Name stands in both [Vexa Dialog GUI] and [Register Options]. The
    // result points into the static table and is null for an unknown pair.
    if (Folded(row.section) == folded_section && Folded(row.key) == folded_key) return &row;
  }
  return nullptr;
}

bool IsKnownSection(std::string_view section) {
  const std::string folded = Folded(section);
  // A section is known only through its rows: true as soon as any row names it.
  return std::any_of(std::begin(kReference), std::end(kReference),
                     [&](const SettingKey& row) { return Folded(row.section) == folded; });
}

std::string NearestKey(std::string_view section, std::string_view key) {
  std::vector<const char*> keys;
  const std::string folded_section = Folded(section);
  for (const SettingKey& row : kReference) {
    // Only the keys of rows whose section folds equal to the given one are candidates. For an
    // unknown section the list is empty and the answer is empty, so a caller has to settle the
    // section first, for instance with NearestSection.
    if (Folded(row.section) == folded_section) keys.push_back(row.key);
  }
  return Nearest(key, keys);
}

std::string NearestSection(std::string_view section) {
  std::vector<const char*> sections;
  for (const SettingKey& row : kReference) {
    // Comparing with the last name pushed collapses each run of rows into one candidate, which
    // holds because the rows of a section are kept together. Sections that share a key, such as
    // the three with offer1_text, still appear once each.
    if (sections.empty() || Folded(sections.back()) != Folded(row.section)) sections.push_back(row.section);
  }
  return Nearest(section, sections);
}

std::string TypeText(const SettingKey& row) {
  // Maps each ValueType to the text of the page's type column. Only the Text case uses limit.
  switch (row.type) {
    case ValueType::Text:
      // limit is the row's text buffer size, and the text gets one byte less: 260 reads "text of
      // at most 259 bytes" and 8 reads "at most 7".
      return "text of at most " + std::to_string(row.limit - 1) + " bytes";
    case ValueType::Integer:
      return "integer";
    case ValueType::Short:
      return "16-bit integer";
    case ValueType::ColourIndex:
      return "integer, low 8 bits";
    case ValueType::LeadingNumber:
      return "number at the start of a text";
    case ValueType::Switch:
      return "switch, 0 off";
    case ValueType::ExactSwitch:
      return "switch, exactly 1 on";
  }
  // Reached only for a value outside the listed enumerators, which gets an empty type text.
  return {};
}

std::string RangeText(const SettingKey& row) {
  // Choices take precedence over bounds, so the baud row shows its list of speeds, and vertical
  // and horizontal show their three words.
  if (row.choices != nullptr) {
    std::string text = row.choices;
    // Replacing every '|' first means the page's cell escaping never meets one here.
    std::replace(text.begin(), text.end(), '|', ',');
    std::string spaced;
    for (const char c : text) {
      // A blank after each comma turns "TOP|CENTERED|BOTTOM" into "TOP, CENTERED, BOTTOM".
      spaced += c;
      if (c == ',') spaced += ' ';
    }
    return spaced;
  }
  // Both bounds give a span: the colour indexes read "0 to 255", and the 16-bit counters read "0
  // to 32767".
  if (row.minimum && row.maximum) return std::to_string(*row.minimum) + " to " + std::to_string(*row.maximum);
  // A minimum alone is open upward: port and connect attempts read "1 or more", and register count
  // reads "0 or more".
  if (row.minimum) return std::to_string(*row.minimum) + " or more";
  // A maximum alone is worded as a ceiling.
  if (row.maximum) return "at most " + std::to_string(*row.maximum);
  // No choices and no bounds give an empty text, which the page prints as "any".
  return {};
}

}  // namespace maker
