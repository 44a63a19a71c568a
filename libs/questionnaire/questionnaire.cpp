// The sample questionnaire plug-in: its two entries, its page's template and
// procedure, and the answers read from and written to the data file.
#include "libs/questionnaire/questionnaire.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <span>
#include <string>

#include "libs/questionnaire/survey_page.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_template.h"
#include "platform/dialog/message_box.h"
#include "platform/profile/private_profile.h"

namespace survey {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogEvent;
using platform::INT_PTR;

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdBack = 888;
constexpr int kHeardFromLabel = 9102;
constexpr int kChildrenLabel = 9103;

constexpr unsigned kButton = platform::kWsTabStop;
constexpr unsigned kList = platform::kCbsDropDownList | platform::kWsVScroll | platform::kWsTabStop;
constexpr unsigned kField = platform::kWsBorder | platform::kWsTabStop | platform::kEsAutoHScroll;

constexpr int Row(int n) { return 84 + 18 * (n - 1); }

// "Child &1:" to "Child &5:": Alt and the child's number reach its row.
constexpr ControlTemplate ChildLabel(int n, const char* text) {
  return {platform::kNoId, ControlKind::Text, text, 14, Row(n) + 2, 50, 8};
}
constexpr ControlTemplate GenderList(int n) {
  return {ChildGender(n), ControlKind::ComboBox, "", 70, Row(n), 60, 60, kList};
}
constexpr ControlTemplate BirthdayField(int n) {
  return {ChildBirthday(n), ControlKind::Edit, "", 140, Row(n), 60, 12, kField};
}

constexpr ControlTemplate kControls[] = {
    {kHeardFromLabel, ControlKind::Text, "&How did you first hear about %1?", 14, 24, 200, 8},
    {kHeardFrom, ControlKind::ComboBox, "", 220, 22, 146, 90, kList | platform::kWsGroup},
    {kChildrenLabel, ControlKind::Text,
     "If children will use %1, please tell us about up to five of them. These answers are optional.", 14, 46,
     352, 18},
    // The two column headings stand in the template just before the first
    // field of their column, where their Alt letters lead; a screen reader
    // names each field by its row and its column.
    {platform::kNoId, ControlKind::Text, "&Gender", 70, 72, 60, 8},
    // One row of the page per line.
    // clang-format off
    ChildLabel(1, "Child &1:"), GenderList(1),
    {platform::kNoId, ControlKind::Text, "&Date of birth (MM/DD/YYYY)", 140, 72, 120, 8}, BirthdayField(1),
    ChildLabel(2, "Child &2:"), GenderList(2), BirthdayField(2),
    ChildLabel(3, "Child &3:"), GenderList(3), BirthdayField(3),
    ChildLabel(4, "Child &4:"), GenderList(4), BirthdayField(4),
    ChildLabel(5, "Child &5:"), GenderList(5), BirthdayField(5),
    // clang-format on
    {platform::kNoId, ControlKind::GroupBox, "A Few Questions", 7, 7, 366, 180},
    {kIdOk, ControlKind::DefaultPushButton, "&Next >", 323, 218, 50, 14, kButton | platform::kWsGroup},
    {kIdBack, ControlKind::PushButton, "< &Back", 248, 218, 50, 14, kButton},
    {kIdCancel, ControlKind::PushButton, "&Register Later", 107, 218, 60, 14, kButton},
};

constexpr platform::DialogTemplate kPage{kSurveyPage,     380,      239, "Registration for %1", 8,
                                         "MS Sans Serif", kControls};

constexpr const char* kHeardFromChoices[] = {
    "", "Magazine or newspaper", "Web site", "Friend or colleague", "Store", "Came with my computer", "Other",
};
// The list's entries and what is stored for each.
constexpr const char* kGenderChoices[] = {"", "Female", "Male"};
constexpr const char* kGenderStored[] = {"", "F", "M"};

constexpr char kBadBirthday[] =
    "Please enter each child's date of birth as MM/DD/YYYY, for example 03/15/2012.";
constexpr std::size_t kValueSize = 256;

struct Survey {
  std::string data_file;
  std::string section;
  std::string product_name;
};

std::string WithProductName(std::string text, const std::string& product_name) {
  for (std::size_t at = text.find("%1"); at != std::string::npos;
       at = text.find("%1", at + product_name.size())) {
    text.replace(at, 2, product_name);
  }
  return text;
}

int ThisYear() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  return local != nullptr ? local->tm_year + 1900 : 9999;
}

std::string Read(const Survey& survey, const std::string& key) {
  char value[kValueSize] = {};
  platform::GetPrivateProfileStringA(survey.section.c_str(), key.c_str(), "", value, sizeof value,
                                     survey.data_file.c_str());
  return value;
}

// An empty answer takes the key away, so that only what was answered is sent.
void Write(const Survey& survey, const std::string& key, const std::string& value) {
  platform::WritePrivateProfileStringA(survey.section.c_str(), key.c_str(),
                                       value.empty() ? nullptr : value.c_str(), survey.data_file.c_str());
}

void FillList(platform::Dialog& page, int id, std::span<const char* const> choices) {
  page.ComboReset(id);
  for (const char* choice : choices) page.ComboAdd(id, choice);
}

void SetUp(platform::Dialog& page, const Survey& survey) {
  for (const int id : {platform::kDialogItself, kHeardFromLabel, kChildrenLabel}) {
    page.SetText(id, WithProductName(page.GetText(id, 1024), survey.product_name));
  }
  FillList(page, kHeardFrom, kHeardFromChoices);
  const int heard = page.ComboFindExact(kHeardFrom, -1, Read(survey, kHeardFromKey));
  page.ComboSetSelection(kHeardFrom, heard < 0 ? 0 : heard);
  for (int n = 1; n <= kChildren; ++n) {
    FillList(page, ChildGender(n), kGenderChoices);
    const std::string gender = Read(survey, ChildGenderKey(n));
    int selected = 0;
    for (int i = 1; i < 3; ++i) {
      if (gender.size() == 1 && (gender[0] | 0x20) == (kGenderStored[i][0] | 0x20)) selected = i;
    }
    page.ComboSetSelection(ChildGender(n), selected);
    page.SetTextLimit(ChildBirthday(n), 10);
    page.SetText(ChildBirthday(n), Read(survey, ChildBirthdayKey(n)));
  }
}

// The first birthday field holding something that is no date, or 0.
int FirstBadBirthday(const platform::Dialog& page) {
  for (int n = 1; n <= kChildren; ++n) {
    const std::string typed = page.GetText(ChildBirthday(n), 11);
    if (!typed.empty() && !NormalisedBirthday(typed, ThisYear())) return ChildBirthday(n);
  }
  return 0;
}

// Writes every answer; a date of birth that is no date is left out.
void Store(const platform::Dialog& page, const Survey& survey) {
  const int heard = page.ComboSelection(kHeardFrom);
  Write(survey, kHeardFromKey, heard > 0 ? page.ComboItemText(kHeardFrom, heard, kValueSize) : "");
  for (int n = 1; n <= kChildren; ++n) {
    const int gender = page.ComboSelection(ChildGender(n));
    Write(survey, ChildGenderKey(n), gender > 0 && gender < 3 ? kGenderStored[gender] : "");
    const std::optional<std::string> birthday =
        NormalisedBirthday(page.GetText(ChildBirthday(n), 11), ThisYear());
    Write(survey, ChildBirthdayKey(n), birthday.value_or(""));
  }
  platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, survey.data_file.c_str());
}

std::int32_t ShowPage(void* main_window, const Survey& survey) {
  const auto procedure = [&survey](platform::Dialog& page,
                                   const platform::DialogMessage& message) -> INT_PTR {
    switch (message.event) {
      case DialogEvent::InitDialog:
        SetUp(page, survey);
        return 1;
      case DialogEvent::Command:
        switch (message.id) {
          case kIdOk:
            if (const int bad = FirstBadBirthday(page); bad != 0) {
              platform::MessageBoxA(&page, kBadBirthday, page.GetText(platform::kDialogItself, 256).c_str(),
                                    platform::kMbIconExclamation | platform::kMbOk);
              page.SetFocus(bad);
              page.SelectAllText(bad);
              return 1;
            }
            Store(page, survey);
            page.End(kIdOk);
            return 1;
          case kIdBack:
            Store(page, survey);
            page.End(kIdBack);
            return 1;
          case kIdCancel:
            page.End(kIdCancel);
            return 1;
          default:
            return 0;
        }
      case DialogEvent::Close:
        page.End(kIdCancel);
        return 1;
      default:
        return 0;
    }
  };
  return static_cast<std::int32_t>(platform::DialogBoxIndirectParam(
      static_cast<platform::Dialog*>(main_window), kPage, procedure, nullptr));
}

// A text of a record's buffer, which may lack its terminator.
std::string Text(const char* buffer, std::size_t size) {
  return std::string(buffer, std::find(buffer, buffer + size, '\0'));
}

Survey FromSettings(const char* data_file_path, const VexaDialogSettings& settings) {
  Survey survey;
  survey.data_file = data_file_path != nullptr ? Text(data_file_path, 260) : "";
  survey.section = Text(settings.questionnaire_section_name, sizeof settings.questionnaire_section_name);
  if (survey.section.empty()) survey.section = "STAMP";
  survey.product_name = Text(settings.product_name, sizeof settings.product_name);
  return survey;
}

// A program that finds both entries calls "DoSurvey" and then at once
// "DoSurveyV2" for the same step: the page is shown once, by the first, and
// the second hands back its result. A program that calls either alone gets the page.
std::optional<std::int32_t> shown_by_do_survey;

}  // namespace
}  // namespace survey

// No exception crosses into the program.
template <typename Call>
std::int32_t Guarded(Call call) noexcept {
  try {
    return call();
  } catch (...) {
    return -1;
  }
}

extern "C" {

VEXA_QUESTIONNAIRE_EXPORT int32_t DoSurvey(void* /*instance*/, void* main_window, int32_t /*direction*/,
                                           const char* data_file_path, VexaDialogSettings* settings) {
  return Guarded([&]() -> std::int32_t {
    survey::shown_by_do_survey.reset();
    if (settings == nullptr || data_file_path == nullptr || *data_file_path == '\0') return -1;
    const std::int32_t result =
        survey::ShowPage(main_window, survey::FromSettings(data_file_path, *settings));
    survey::shown_by_do_survey = result;
    return result;
  });
}

VEXA_QUESTIONNAIRE_EXPORT int32_t DoSurveyV2(void* /*instance*/, void* main_window, int32_t /*direction*/,
                                             VexaRegistrationContext* context) {
  return Guarded([&]() -> std::int32_t {
    if (survey::shown_by_do_survey) {
      const std::int32_t result = *survey::shown_by_do_survey;
      survey::shown_by_do_survey.reset();
      return result;
    }
    if (context == nullptr || context->data_file_path[0] == '\0') return -1;
    return survey::ShowPage(main_window,
                            survey::FromSettings(context->data_file_path, context->dialog_settings));
  });
}

}  // extern "C"
