// Ids of dialogs, controls and icons. Page code names these, never bare numbers.
#pragma once

namespace resources {

// Results and buttons shared by every page.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdcRetry = 4;
inline constexpr int kIdcBack = 888;
inline constexpr int kIdcSideBitmap = 505;

// Dialogs.
inline constexpr int kDialogModemStatus = 103;
inline constexpr int kDialogModemBusy = 104;
inline constexpr int kDialogModemNotReady = 105;
inline constexpr int kDialogThankYou = 106;
inline constexpr int kDialogAllFieldsRequired = 109;
inline constexpr int kDialogDialOutPrefix = 111;
inline constexpr int kDialogMethod = 112;
inline constexpr int kDialogLater = 113;
inline constexpr int kDialogInternetStatus = 114;
inline constexpr int kDialogInternetProblem = 115;
inline constexpr int kDialogWelcome = 116;
inline constexpr int kDialogWininetRequired = 120;
inline constexpr int kDialogLoadError = 127;
inline constexpr int kDialogBadEmail = 621;
inline constexpr int kDialogFormUsa = 625;
inline constexpr int kDialogBadZipCode = 645;
inline constexpr int kDialogBadPhone = 646;
inline constexpr int kDialogModemAborted = 647;
inline constexpr int kDialogBadPostalCode = 649;
inline constexpr int kDialogWelcomeOffers = 653;
inline constexpr int kDialogFormCanada = 656;
inline constexpr int kDialogFormOther = 657;
inline constexpr int kDialogEmailAddress = 659;
inline constexpr int kDialogFormGermany = 660;
inline constexpr int kDialogFormFrance = 661;
inline constexpr int kDialogContactPreferences = 662;
inline constexpr int kDialogPrivacy = 666;
inline constexpr int kDialogChildStop = 667;
inline constexpr int kDialogEnterName = 668;
inline constexpr int kDialogLocation = 669;
inline constexpr int kDialogLaterOffers = 670;
inline constexpr int kDialogPrintProblem = 671;
inline constexpr int kDialogThankYouPrinted = 672;
inline constexpr int kDialogFinalOffer = 673;

// Icons.
inline constexpr int kIconPrintedForm = 201;
inline constexpr int kIconModem = 202;
inline constexpr int kIconGlobe = 203;
inline constexpr int kIconBullet = 646;
inline constexpr int kIconInformation = 660;

// "Complete at a Later Time" (113, 670).
inline constexpr int kLaterText = 478;
inline constexpr int kLaterNoReminderBox = 481;
inline constexpr int kLaterReminderGroup = 482;
inline constexpr int kLaterReminderText = 483;

// Benefit lines of the welcome and reminder pages: text and bullet of each line.
inline constexpr int kBenefitsIntro = 461;
inline constexpr int kBenefitText1 = 449;
inline constexpr int kBenefitText2 = 455;
inline constexpr int kBenefitText3 = 456;
inline constexpr int kBenefitBullet1 = 448;
inline constexpr int kBenefitBullet2 = 450;
inline constexpr int kBenefitBullet3 = 451;
inline constexpr int kBenefitMoreInfo1 = 509;
inline constexpr int kBenefitMoreInfo2 = 510;
inline constexpr int kBenefitMoreInfo3 = 511;

// Welcome page (116, 653) and child stop page (667).
inline constexpr int kWelcomeGreeting = 460;
inline constexpr int kAge12OrYounger = 531;
inline constexpr int kAge13OrOlder = 532;
inline constexpr int kAgeAdultForChild = 533;
inline constexpr int kChildStopText = 485;

// Location (669) and privacy (666) pages.
inline constexpr int kLocationCountryList = 413;
inline constexpr int kLocationPrivacyButton = 560;
inline constexpr int kLocationPrivacyNotice = 538;
inline constexpr int kPrivacyGroup = 546;
inline constexpr int kPrivacyText = 561;

// Thank-you pages (106, 672) and final offer page (673).
inline constexpr int kThankYouText = 485;
inline constexpr int kRewardTitle = 520;
inline constexpr int kRewardText1 = 521;
inline constexpr int kRewardText2 = 522;
inline constexpr int kRewardLink = 523;

// User information form (625, 656, 657, 660, 661).
inline constexpr int kFormEmail = 446;
inline constexpr int kFormCompany = 424;
inline constexpr int kFormFirstName = 422;
inline constexpr int kFormLastName = 423;
inline constexpr int kFormAddress = 425;
inline constexpr int kFormAddress2 = 427;
inline constexpr int kFormCity = 426;
inline constexpr int kFormState = 412;
inline constexpr int kFormAddress3 = 430;
inline constexpr int kFormZipCode = 428;
inline constexpr int kFormLocation = 413;
inline constexpr int kFormPhone = 429;
inline constexpr int kFormPhoneExtension = 442;
inline constexpr int kFormGender = 464;
inline constexpr int kFormUse = 466;
inline constexpr int kFormAddressType = 474;
inline constexpr int kFormPhoneType = 475;
inline constexpr int kEmailDeclinedBox = 470;
inline constexpr int kEnterNameOk = 3;

// Contact preferences (662) and dial-out prefix (111) pages.
inline constexpr int kContactCompanyText = 530;
inline constexpr int kContactEmail = 527;
inline constexpr int kContactMail = 528;
inline constexpr int kContactPhone = 529;
inline constexpr int kRentalGroup = 534;
inline constexpr int kRentalText = 531;
inline constexpr int kRentalEmail = 532;
inline constexpr int kRentalMail = 533;
inline constexpr int kRentalPhone = 535;
inline constexpr int kDialOutBox = 459;
inline constexpr int kDialOutLabel = 457;
inline constexpr int kDialOutPrefix = 439;

// Method page (112).
inline constexpr int kIdcByInternet = 458;
inline constexpr int kIdcByModem = 450;
inline constexpr int kIdcByPrint = 419;
inline constexpr int kMethodInternetIcon = 258;
inline constexpr int kMethodModemIcon = 257;
inline constexpr int kMethodModemGroup = 445;
inline constexpr int kMethodModemText = 446;
inline constexpr int kMethodPrintGroup = 556;
inline constexpr int kMethodPrintIcon = 557;
inline constexpr int kMethodPrintText = 555;

// Status windows (103, 114) and problem pages (104, 105, 115, 647, 671).
inline constexpr int kStatusText = 419;
inline constexpr int kStopButton = 2;
inline constexpr int kProblemStatusText = 420;

}  // namespace resources
