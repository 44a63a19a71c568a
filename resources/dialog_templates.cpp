#include "resources/control_ids.h"
#include "resources/resource_tables.h"

namespace resources {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using enum platform::ControlKind;
using platform::kBsMultiLine;
using platform::kCbsDropDownList;
using platform::kCbsSort;
using platform::kDisabled;
using platform::kEsAutoHScroll;
using platform::kEsAutoVScroll;
using platform::kEsMultiLine;
using platform::kEsNumber;
using platform::kEsReadOnly;
using platform::kHidden;
using platform::kNoId;
using platform::kSsCenterImage;
using platform::kSsIcon;
using platform::kSsNoPrefix;
using platform::kSsNotify;
using platform::kSsWhiteFrame;
using platform::kWsBorder;
using platform::kWsGroup;
using platform::kWsTabStop;
using platform::kWsVScroll;

constexpr const char* kFace = "MS Sans Serif";
constexpr int kPoints = 8;

constexpr unsigned kButton = kWsTabStop;
constexpr unsigned kLabel = kWsGroup;
constexpr unsigned kField = kWsBorder | kWsTabStop | kEsAutoHScroll;
constexpr unsigned kList = kCbsDropDownList | kWsVScroll | kWsTabStop;
constexpr unsigned kFirstRadio = kWsGroup | kWsTabStop;
constexpr unsigned kPanel = kSsWhiteFrame | kSsCenterImage;

// The frame every page shares: the side-bitmap panel and the button row.
constexpr ControlTemplate kSidePanel{kIdcSideBitmap, Frame, "", 7, 7, 93, 225, kPanel};
constexpr ControlTemplate Next(const char* text = "&Next >", unsigned state = 0) {
  return {kIdOk, DefaultPushButton, text, 323, 218, 50, 14, kButton, state};
}
constexpr ControlTemplate Back(unsigned state = 0, const char* text = "< &Back") {
  return {kIdcBack, PushButton, text, 248, 218, 50, 14, kButton, state};
}
constexpr ControlTemplate Later(unsigned state = 0, const char* text = "&Register Later") {
  return {kIdCancel, PushButton, text, 107, 218, 60, 14, kButton, state};
}
constexpr ControlTemplate Retry() {
  return {kIdcRetry, DefaultPushButton, "R&etry", 323, 218, 50, 14, kButton};
}
constexpr ControlTemplate Group(const char* text, int x, int y, int w, int h, int id = kNoId,
                                unsigned state = 0) {
  return {id, GroupBox, text, x, y, w, h, 0, state};
}
constexpr ControlTemplate Static(int id, const char* text, int x, int y, int w, int h,
                               unsigned state = 0) {
  return {id, ControlKind::Text, text, x, y, w, h, kLabel, state};
}
constexpr ControlTemplate Label(const char* text, int x, int y, int w, int h = 8) {
  return Static(kNoId, text, x, y, w, h);
}
constexpr ControlTemplate IconAt(int id, int icon, int x, int y, unsigned state = 0) {
  return {id, Icon, "", x, y, 20, 20, kSsIcon, state, icon};
}
constexpr ControlTemplate Field(int id, int x, int y, int w, unsigned style = 0) {
  return {id, Edit, "", x, y, w, 12, kField | style};
}
// A drop-down list; its text, when not empty, is the list's one initial entry.
// The height includes the dropped list; the closed box shows one line.
constexpr ControlTemplate DropList(int id, int x, int y, int w, unsigned style = 0, const char* entry = "",
                                   int height = 100) {
  return {id, ComboBox, entry, x, y, w, height, kList | style};
}
constexpr ControlTemplate Check(int id, const char* text, int x, int y, int w, unsigned state = 0) {
  return {id, AutoCheckBox, text, x, y, w, 10, kButton, state};
}
constexpr ControlTemplate Push(int id, const char* text, int x, int y, int w, int h = 14,
                               unsigned style = 0) {
  return {id, PushButton, text, x, y, w, h, kButton | style};
}

constexpr const char* kTitleRegistration = "Registration for %1";
constexpr const char* kTitleInstallation = "Installation of %1";
constexpr const char* kTitleCompleting = "Completing Installation of %1";

// ---------------------------------------------------------------- later pages
constexpr ControlTemplate kLater[] = {
    Next("&OK"),
    Back(),
    Later(kHidden | kDisabled),
    Check(kLaterNoReminderBox,
          "&Please do not remind me about completing installation of my product.", 114, 115, 252,
          kHidden | kDisabled),
    kSidePanel,
    Group("Complete at a Later Time", 107, 7, 266, 55),
    Static(kLaterText,
         "Please remember to complete this later by selecting Complete Registration from the "
         "Start Menu.",
         114, 24, 252, 24),
    Group("Installation Completion Reminder", 107, 70, 266, 67, kLaterReminderGroup,
          kHidden | kDisabled),
    Static(kLaterReminderText,
         "This has been a reminder for you to complete installation of your product. If you do "
         "not wish to be reminded again, check the box below.",
         114, 84, 252, 24, kHidden | kDisabled),
};

constexpr ControlTemplate kLaterOffers[] = {
    Next("&OK"),
    Back(),
    Later(kHidden | kDisabled),
    Check(kLaterNoReminderBox,
          "&Please do not remind me about completing installation of my product.", 114, 181, 252,
          kHidden | kDisabled),
    kSidePanel,
    Group("Complete at a Later Time", 107, 7, 266, 127),
    Static(kLaterText,
         "Please remember to complete this later by selecting Complete Registration from the "
         "Start Menu.",
         114, 24, 252, 24),
    Static(kBenefitsIntro, "Registering your software provides you with the following benefits.",
         114, 48, 252, 10),
    IconAt(kBenefitBullet1, kIconBullet, 122, 65),
    Static(kBenefitText1, "", 152, 65, 214, 16, kHidden),
    IconAt(kBenefitBullet2, kIconBullet, 122, 88),
    Static(kBenefitText2, "", 152, 88, 214, 16, kHidden),
    IconAt(kBenefitBullet3, kIconBullet, 122, 111),
    Static(kBenefitText3, "", 152, 111, 214, 16, kHidden),
    Group("Installation Completion Reminder", 107, 136, 266, 67, kLaterReminderGroup,
          kHidden | kDisabled),
    Static(kLaterReminderText,
         "This has been a reminder for you to complete installation of your product. If you do "
         "not wish to be reminded again, check the box below.",
         114, 150, 252, 24, kHidden | kDisabled),
};

// ---------------------------------------------------------------- welcome pages
constexpr const char* kGreeting = "Thank you for purchasing a product from %1, a brand of %2.";

constexpr ControlTemplate kWelcome[] = {
    Next("&Next >", kDisabled),
    {kAgeAdultForChild, AutoRadioButton, "&Adult installing for a child", 114, 82, 93, 10,
     kFirstRadio},
    {kAge13OrOlder, AutoRadioButton, "1&3 years of age or older", 114, 70, 95, 9, 0},
    {kAge12OrYounger, AutoRadioButton, "1&2 years of age or younger", 114, 57, 100, 10, 0},
    Static(kWelcomeGreeting, kGreeting, 114, 23, 252, 20),
    kSidePanel,
    Group("Welcome", 107, 7, 266, 91),
    Label("What is your age?", 114, 46, 252),
};

constexpr unsigned kHiddenOff = kHidden | kDisabled;
constexpr ControlTemplate kWelcomeOffers[] = {
    Next("&Next >", kDisabled),
    Static(kBenefitText1, "Static", 152, 65, 214, 16, kHiddenOff),
    Static(kBenefitText2, "Static", 152, 88, 214, 16, kHiddenOff),
    Static(kBenefitText3, "Static", 152, 111, 214, 16, kHiddenOff),
    IconAt(kBenefitBullet1, kIconBullet, 122, 65, kHiddenOff),
    IconAt(kBenefitBullet2, kIconBullet, 122, 88, kHiddenOff),
    IconAt(kBenefitBullet3, kIconBullet, 122, 111, kHiddenOff),
    Static(kBenefitsIntro, "Registering your software provides you with the following benefits.",
         114, 48, 252, 10),
    kSidePanel,
    {kAgeAdultForChild, AutoRadioButton, "&Adult installing for a child", 114, 186, 93, 10,
     kFirstRadio},
    {kAge13OrOlder, AutoRadioButton, "1&3 years of age or older", 114, 173, 95, 9, 0},
    {kAge12OrYounger, AutoRadioButton, "1&2 years of age or younger", 114, 159, 100, 10, 0},
    Group("Welcome", 107, 7, 266, 130),
    Static(kWelcomeGreeting, kGreeting, 114, 21, 252, 20),
    Group("What is your age?", 107, 144, 266, 57),
};

constexpr ControlTemplate kChildStop[] = {
    {kIdCancel, DefaultPushButton, "&Quit", 323, 218, 50, 14, kButton},
    kSidePanel,
    Group("Thank You", 107, 7, 266, 69),
    Static(kChildStopText,
         "You can still enjoy %1, however to maximize your product experience, you will need to "
         "have a parent or guardian complete this for you. They can do so anytime by simply "
         "launching Complete Registration from the Start Menu.",
         114, 23, 252, 42),
    Back(kHidden | kDisabled),
};

// ---------------------------------------------------------------- location and privacy
constexpr ControlTemplate kLocation[] = {
    DropList(kLocationCountryList, 114, 33, 252, kCbsSort, "Macedonia, The Former Yugoslav Republic of", 50),
    Push(kLocationPrivacyButton, "Privacy &Statement", 198, 111, 85),
    Next(),
    Back(),
    Later(),
    Static(kLocationPrivacyNotice,
         "%1 is very concerned about the protection of consumer privacy. Click the button below "
         "to view our privacy policy.",
         114, 83, 252, 17),
    Label("&Please indicate your location:", 114, 21, 252),
    kSidePanel,
    Group("Your Privacy", 107, 66, 266, 71),
    Group("Registration Location", 107, 7, 266, 50),
};

constexpr ControlTemplate kPrivacy[] = {
    {kIdCancel, PushButton, "&Register Later", 114, 218, 60, 14, kButton, kHidden},
    Next("&OK"),
    kSidePanel,
    Group("%1's Data Privacy Policy", 107, 7, 266, 199, kPrivacyGroup),
    {kPrivacyText, Edit, "", 114, 19, 252, 176,
     kWsBorder | kWsTabStop | kWsVScroll | kEsMultiLine | kEsReadOnly | kEsAutoVScroll},
};

// ---------------------------------------------------------------- thank-you and final offer
constexpr const char* kRewardTitleText = "Some Great Reward!";
constexpr const char* kReward1 =
    "Now that you've registered, you're entitled to some great reward. Here are the "
    "instructions for getting that great reward.";
constexpr const char* kReward2 =
    "Here is some additional verbiage on how great the reward is, or on how to get the reward if "
    "something messed up with the instructions above.";

constexpr ControlTemplate kThankYou[] = {
    Next("&OK"),
    Back(kHiddenOff),
    Later(kHiddenOff),
    kSidePanel,
    Group("Congratulations", 107, 7, 266, 65),
    Static(kThankYouText,
         "Registration Successful!\n\nYour copy of %1 is now registered!\n\nThank you for your "
         "time and we hope that you enjoy %1.",
         113, 23, 252, 48),
    Group(kRewardTitleText, 107, 81, 266, 111, kRewardTitle, kHiddenOff),
    Static(kRewardText1, kReward1, 114, 95, 252, 24, kHiddenOff),
    Static(kRewardText2, kReward2, 114, 126, 252, 24, kHiddenOff),
    {kRewardLink, ControlKind::Text, "URL", 114, 159, 252, 24, kLabel | kSsNotify, kHiddenOff},
};

constexpr ControlTemplate kThankYouPrinted[] = {
    Next("&OK"),
    Back(kHiddenOff),
    Later(kHiddenOff),
    kSidePanel,
    Group("Congratulations", 107, 7, 266, 65),
    Static(kThankYouText,
         "Registration Printed Successfully!\n\nBe sure to mail or Fax the printed page to "
         "complete registration of %1\n\nThank you for your time and we hope that you enjoy %1.",
         113, 23, 252, 48),
    Group(kRewardTitleText, 107, 82, 266, 111, kRewardTitle, kHiddenOff),
    Static(kRewardText1, kReward1, 114, 96, 252, 24, kHiddenOff),
    Static(kRewardText2, kReward2, 114, 127, 252, 24, kHiddenOff),
    {kRewardLink, ControlKind::Text, "URL", 114, 159, 252, 24, kLabel | kSsNotify, kHiddenOff},
};

constexpr ControlTemplate kFinalOffer[] = {
    {kIdOk, DefaultPushButton, "&Finish", 323, 261, 50, 14, kButton},
    // The picture keeps the full 247 units a maker draws for; the page is taller
    // than the others so that the button row stands below its frame.
    {kIdcSideBitmap, Frame, "", 7, 7, 366, 247, kPanel},
    {kIdcBack, PushButton, "< &Back", 268, 261, 50, 14, kButton, kHiddenOff},
};

// ---------------------------------------------------------------- user information form
// Two columns of labelled fields; a label sits above its field. Rows are 24
// units apart: label at the row's top, field 9 units below it.
constexpr int kLeft = 107, kRight = 245, kHalf = 128, kFull = 266;
constexpr int Row(int n) { return 7 + 24 * n; }
constexpr int FieldRow(int n) { return Row(n) + 9; }

#define VEXA_FORM_HEAD(email_label, address_label)                                            \
  Label(email_label, kLeft, Row(0), kFull), Field(kFormEmail, kLeft, FieldRow(0), kFull),     \
      Label("&Company, Organization, or School:", kLeft, Row(1), kFull),                        \
      Field(kFormCompany, kLeft, FieldRow(1), kFull),                                          \
      Label("&First Name (required):", kLeft, Row(2), kHalf),                                   \
      Field(kFormFirstName, kLeft, FieldRow(2), kHalf),                                        \
      Label("&Last Name (required):", kRight, Row(2), kHalf),                                   \
      Field(kFormLastName, kRight, FieldRow(2), kHalf), Label(address_label, kLeft, Row(3), kFull), \
      Field(kFormAddress, kLeft, FieldRow(3), kFull), Label("A&ddress:", kLeft, Row(4), kHalf), \
      Field(kFormAddress2, kLeft, FieldRow(4), kHalf),                                         \
      Label("Ci&ty (required):", kRight, Row(4), kHalf), Field(kFormCity, kRight, FieldRow(4), kHalf)

#define VEXA_FORM_TAIL(row)                                                                   \
  Label("&Phone Number:", kLeft, Row(row), 88), Field(kFormPhone, kLeft, FieldRow(row), 88),   \
      Label("E&xt:", 199, Row(row), 36), Field(kFormPhoneExtension, 199, FieldRow(row), 36),    \
      Label("My &gender is:", kRight, Row(row), kHalf),                                         \
      DropList(kFormGender, kRight, FieldRow(row), kHalf), Next(), Back(),                     \
      Later(), kSidePanel

constexpr ControlTemplate kFormUsa[] = {
    VEXA_FORM_HEAD("&Email Address:", "&Address (required):"),
    Label("&State (required):", kLeft, Row(5), kHalf),
    DropList(kFormState, kLeft, FieldRow(5), kHalf),
    Label("&Zip Code (required):", kRight, Row(5), kHalf),
    Field(kFormZipCode, kRight, FieldRow(5), kHalf),
    Label("Locat&ion:", kLeft, Row(6), kFull),
    Field(kFormLocation, kLeft, FieldRow(6), kFull, kEsReadOnly),
    VEXA_FORM_TAIL(7),
};

constexpr ControlTemplate kFormCanada[] = {
    VEXA_FORM_HEAD("&Email Address:", "&Address (required):"),
    Label("Pro&vince (required):", kLeft, Row(5), kHalf),
    DropList(kFormState, kLeft, FieldRow(5), kHalf),
    Label("P&ostal Code (required):", kRight, Row(5), kHalf),
    Field(kFormZipCode, kRight, FieldRow(5), kHalf),
    Label("Locat&ion:", kLeft, Row(6), kFull),
    Field(kFormLocation, kLeft, FieldRow(6), kFull, kEsReadOnly),
    VEXA_FORM_TAIL(7),
};

constexpr ControlTemplate kFormOther[] = {
    VEXA_FORM_HEAD("&Email Address (required):", "Street &Address (required):"),
    Label("Neig&hborhood", kLeft, Row(5), kHalf),
    Field(kFormAddress3, kLeft, FieldRow(5), kHalf),
    Label("&State or Province:", kRight, Row(5), kHalf),
    Field(kFormState, kRight, FieldRow(5), kHalf),
    Label("P&ostal Code", kLeft, Row(6), kHalf),
    Field(kFormZipCode, kLeft, FieldRow(6), kHalf),
    Label("Locat&ion:", kRight, Row(6), kHalf),
    Field(kFormLocation, kRight, FieldRow(6), kHalf, kEsReadOnly),
    VEXA_FORM_TAIL(7),
};

// Germany and France: no state, so the postal code and location share a row.
#define VEXA_FORM_EUROPE                                                          \
  VEXA_FORM_HEAD("&Email Address:", "&Address (required):"),                        \
      Label("P&ostal Code (required):", kLeft, Row(5), kHalf),                     \
      Field(kFormZipCode, kLeft, FieldRow(5), kHalf),                             \
      Label("Locat&ion:", kRight, Row(5), kHalf),                                  \
      Field(kFormLocation, kRight, FieldRow(5), kHalf, kEsReadOnly), VEXA_FORM_TAIL(6)

constexpr ControlTemplate kFormGermany[] = {VEXA_FORM_EUROPE};
constexpr ControlTemplate kFormFrance[] = {VEXA_FORM_EUROPE};

#undef VEXA_FORM_EUROPE
#undef VEXA_FORM_TAIL
#undef VEXA_FORM_HEAD

// ---------------------------------------------------------------- message dialogs of the form
constexpr ControlTemplate MessageOk(int width, int y, const char* text = "&OK", int id = kIdOk) {
  return {id, DefaultPushButton, text, (width - 50) / 2, y, 50, 14, kButton};
}

constexpr ControlTemplate kAllFieldsRequired[] = {
    Label("Please fill in all fields so that we can correctly process your registration.", 10, 8,
          200, 18),
    MessageOk(220, 32, "OK"),
};

constexpr ControlTemplate kBadEmail[] = {
    Label("The e-mail address should have the form\n\tuser@example.com", 10, 8, 210, 18),
    Label("For example:\n\t\"jane.doe@example.com\"", 10, 30, 210, 18),
    Label("Please try again.", 10, 52, 210),
    MessageOk(230, 68),
};

constexpr ControlTemplate kBadZipCode[] = {
    Label("The zip code should be similar to this:\n\t12345-6789", 10, 8, 190, 18),
    Label("Please try again.", 10, 30, 190),
    MessageOk(210, 46),
};

constexpr ControlTemplate kBadPhone[] = {
    Label("The phone number should be similar to this:\n\t800-555-1212", 10, 8, 190, 18),
    Label("Please try again.", 10, 30, 190),
    MessageOk(210, 46),
};

constexpr ControlTemplate kBadPostalCode[] = {
    Label("The postal code should be similar to this:\n\tV6W 1C3", 10, 8, 190, 18),
    Label("Please try again.", 10, 30, 190),
    MessageOk(210, 46),
};

constexpr ControlTemplate kEmailAddress[] = {
    Label("Please enter your email address so we may correctly process your registration.", 10,
          8, 220, 18),
    Label("If you do not have an email address, please check the box below.", 10, 32, 220, 18),
    Check(kEmailDeclinedBox, "&I don't have an email address.", 10, 54, 220),
    MessageOk(240, 72),
};

constexpr ControlTemplate kEnterName[] = {
    Label("Please enter the names as characters.", 10, 8, 160),
    MessageOk(180, 26, "OK", kEnterNameOk),
};

// ---------------------------------------------------------------- contact and dial-out
constexpr const char* kDeselect =
    "If you do NOT wish to receive this information, please let us know by deselecting the "
    "appropriate check box below:";

constexpr ControlTemplate kContactPreferences[] = {
    Group("Your Contact Preferences", 107, 7, 266, 95),
    Static(kContactCompanyText,
         "%1 often notifies customers of new products, upgrades, special offers, and promotions.",
         114, 20, 252, 20),
    Label(kDeselect, 114, 44, 252, 20),
    Check(kContactEmail, "&Email", 114, 74, 60),
    Check(kContactMail, "&Mail", 184, 74, 60),
    Check(kContactPhone, "&Phone", 254, 74, 60),
    Group("&Other Valuable Products", 107, 108, 266, 98, kRentalGroup),
    Static(kRentalText,
         "Occasionally, we share information about our customers with companies that we feel "
         "offer products and services that would be of value to you.",
         114, 121, 252, 26),
    Label(kDeselect, 114, 149, 252, 20),
    Check(kRentalEmail, "Em&ail", 114, 179, 60),
    Check(kRentalMail, "Mai&l", 184, 179, 60),
    Check(kRentalPhone, "P&hone", 254, 179, 60),
    Next(),
    Back(),
    Later(),
    kSidePanel,
};

constexpr ControlTemplate kDialOutPrefixPage[] = {
    Group("Dial-Out Prefix", 107, 7, 266, 92),
    Label("Some business phone systems require you to dial a prefix number to reach an outside "
          "line.",
          114, 22, 252, 20),
    Check(kDialOutBox, "&Check here if you use a dial-out prefix.", 114, 48, 252),
    Static(kDialOutLabel, "&Enter your dial-out prefix:", 114, 68, 100, 8, kDisabled),
    // Wide enough to show eight digits: at 10 units it showed one.
    {kDialOutPrefix, Edit, "", 214, 66, 44, 12,
     kWsBorder | kWsTabStop | kEsAutoHScroll | kEsNumber, kDisabled},
    Next(),
    Back(),
    Later(),
    kSidePanel,
};

// ---------------------------------------------------------------- method page
// Three option groups of 58 units, each an icon, a text and its button.
constexpr int Option(int n) { return 22 + 62 * n; }

constexpr ControlTemplate kMethod[] = {
    Push(kIdcByInternet, "Send Via &Internet >", 140, Option(0) + 38, 100),
    Push(kIdcByModem, "Send Via &Modem >", 140, Option(1) + 38, 100, 14, kBsMultiLine),
    Push(kIdcByPrint, "&Print Form >", 140, Option(2) + 38, 100),
    Next("&Next >", kHiddenOff),
    Back(),
    Later(),
    Label("You can register your product by one of the following methods.", 110, 8, 260),
    kSidePanel,
    IconAt(kMethodInternetIcon, kIconGlobe, 114, Option(0) + 12),
    Group("Via Internet", 107, Option(0), 266, 58),
    Label("Your information will be sent directly and securely via the Internet. You must have "
          "an active Internet connection.",
          140, Option(0) + 11, 226, 26),
    IconAt(kMethodModemIcon, kIconModem, 114, Option(1) + 12),
    Group("Via Modem", 107, Option(1), 266, 58, kMethodModemGroup),
    Static(kMethodModemText,
         "Your information will be sent toll-free via modem. Choose this option if you have a "
         "modem but do not have Internet access.",
         140, Option(1) + 11, 226, 26),
    Group("Via Fax or Mail", 107, Option(2), 266, 58, kMethodPrintGroup),
    IconAt(kMethodPrintIcon, kIconPrintedForm, 114, Option(2) + 12),
    Static(kMethodPrintText,
         "Print this form and either fax or mail it to the phone number or address included. You "
         "don't need a cover sheet to fax.",
         140, Option(2) + 11, 226, 26),
};

// ---------------------------------------------------------------- transmission windows
constexpr const char* kMayTake = "This transmission may take just over 1 minute.";

constexpr ControlTemplate kModemStatus[] = {
    Label("Status:", 10, 10, 30),
    Static(kStatusText, "", 42, 10, 219, 16),
    Label(kMayTake, 10, 32, 251),
    Push(kStopButton, "&Stop Transmission", 90, 50, 90),
};

constexpr ControlTemplate kInternetStatus[] = {
    Label("Status:", 10, 10, 30),
    Static(kStatusText, "", 42, 10, 219, 16),
    Label(kMayTake, 10, 32, 251),
    {kStopButton, PushButton, "&Stop Transmission", 90, 50, 90, 14, kButton, kHidden},
};

constexpr const char* kErrorString = "Transmission Error String";

constexpr ControlTemplate kModemBusy[] = {
    Retry(),
    Back(),
    Later(),
    kSidePanel,
    Group("Transmission Problem", 107, 7, 266, 112),
    Static(kProblemStatusText, kErrorString, 114, 22, 252, 16),
    Label("Due to busy lines or technical difficulties, your registration did not go through.",
          114, 44, 252, 18),
    Label("You may try again by clicking the \"Retry\" button.", 114, 68, 252),
    Label("If a dialing prefix is required, click the \"Back\" button, and make sure the prefix "
          "is correct.",
          114, 84, 252, 18),
};

constexpr ControlTemplate kModemNotReady[] = {
    Retry(),
    Back(),
    Later(),
    kSidePanel,
    Group("Transmission Problem", 107, 7, 266, 96),
    Static(kProblemStatusText, kErrorString, 114, 22, 252, 16),
    Label("Your registration could not be transmitted. Please make sure your modem is turned on, "
          "properly connected, and not in use.",
          114, 44, 252, 26),
    Label("Then click the \"Retry\" button to try transmitting again.", 114, 76, 252),
};

constexpr ControlTemplate kModemAborted[] = {
    Retry(),
    Back(),
    Later(),
    kSidePanel,
    Group("Transmission Aborted", 107, 7, 266, 62),
    Label("You have elected to stop modem transmission of your product registration.", 114, 22,
          252, 18),
    Label("You may try again by clicking the \"Retry\" button.", 114, 46, 252),
};

constexpr ControlTemplate kInternetProblem[] = {
    Retry(),
    Back(),
    Later(),
    kSidePanel,
    Group("Transmission Problem", 107, 7, 266, 96),
    Static(kProblemStatusText, "Internet Transmission Error.", 114, 22, 252, 16),
    Label("Due to technical difficulties, your registration did not go through.", 114, 44, 252,
          18),
    Label("Please make sure you are connected to the Internet and then click the \"Retry\" "
          "button to try transmitting again.",
          114, 68, 252, 18),
};

constexpr ControlTemplate kPrintProblem[] = {
    Retry(),
    Back(0, "<< &Back"),
    Later(),
    kSidePanel,
    Group("Printing Problem", 107, 7, 266, 52),
    Label("Due to a problem with your printer, the registration has not been printed. Please "
          "correct the problem and press Retry.",
          114, 22, 252, 26),
};

constexpr ControlTemplate kWininetRequired[] = {
    Label("Internet transmission cannot be completed.", 10, 8, 180),
    Label("This program relies on services that are not present on your system.", 10, 22, 180,
          18),
    MessageOk(200, 47),
};

constexpr ControlTemplate kLoadError[] = {
    Label("An error occurred while trying to load internet transmission utilities.", 10, 8, 166,
          18),
    MessageOk(186, 32),
};

// ---------------------------------------------------------------- the table
constexpr DialogTemplate Page(int id, const char* title, std::span<const ControlTemplate> controls,
                              int height = 239) {
  return {id, 380, height, title, kPoints, kFace, controls};
}
constexpr DialogTemplate Small(int id, int width, int height, const char* title,
                               std::span<const ControlTemplate> controls, bool modeless = false) {
  return {id, width, height, title, kPoints, kFace, controls, modeless};
}

constexpr DialogTemplate kDialogs[] = {
    Small(kDialogModemStatus, 271, 73, "Modem Transmission Status", kModemStatus, true),
    Page(kDialogModemBusy, kTitleRegistration, kModemBusy),
    Page(kDialogModemNotReady, kTitleRegistration, kModemNotReady),
    Page(kDialogThankYou, kTitleRegistration, kThankYou),
    Small(kDialogAllFieldsRequired, 220, 53, "All Fields Required", kAllFieldsRequired),
    Page(kDialogDialOutPrefix, kTitleRegistration, kDialOutPrefixPage),
    Page(kDialogMethod, kTitleRegistration, kMethod),
    Page(kDialogLater, kTitleInstallation, kLater),
    Small(kDialogInternetStatus, 271, 73, "Internet Transmission Status", kInternetStatus, true),
    Page(kDialogInternetProblem, kTitleRegistration, kInternetProblem),
    Page(kDialogWelcome, kTitleCompleting, kWelcome),
    Small(kDialogWininetRequired, 200, 69, "WININET Required", kWininetRequired),
    Small(kDialogLoadError, 186, 54, "Vexa Error", kLoadError),
    Small(kDialogBadEmail, 230, 89, "Invalid Or Incomplete E-Mail Address", kBadEmail),
    Page(kDialogFormUsa, kTitleRegistration, kFormUsa),
    Small(kDialogBadZipCode, 210, 67, "Invalid Or Incomplete Zip Code", kBadZipCode),
    Small(kDialogBadPhone, 210, 67, "Invalid Or Incomplete Phone Number", kBadPhone),
    Page(kDialogModemAborted, kTitleRegistration, kModemAborted),
    Small(kDialogBadPostalCode, 210, 67, "Invalid Or Incomplete Postal Code", kBadPostalCode),
    Page(kDialogWelcomeOffers, kTitleRegistration, kWelcomeOffers),
    Page(kDialogFormCanada, kTitleRegistration, kFormCanada),
    Page(kDialogFormOther, kTitleRegistration, kFormOther),
    Small(kDialogEmailAddress, 240, 93, "Email Address", kEmailAddress),
    Page(kDialogFormGermany, kTitleRegistration, kFormGermany),
    Page(kDialogFormFrance, kTitleRegistration, kFormFrance),
    Page(kDialogContactPreferences, kTitleRegistration, kContactPreferences),
    Page(kDialogPrivacy, kTitleRegistration, kPrivacy),
    Page(kDialogChildStop, kTitleInstallation, kChildStop),
    Small(kDialogEnterName, 180, 47, "Enter Name", kEnterName),
    Page(kDialogLocation, kTitleRegistration, kLocation),
    Page(kDialogLaterOffers, kTitleInstallation, kLaterOffers),
    Page(kDialogPrintProblem, kTitleRegistration, kPrintProblem),
    Page(kDialogThankYouPrinted, kTitleRegistration, kThankYouPrinted),
    Page(kDialogFinalOffer, kTitleRegistration, kFinalOffer, 282),
};

}  // namespace

std::span<const DialogTemplate> DialogTemplates() { return kDialogs; }

}  // namespace resources
