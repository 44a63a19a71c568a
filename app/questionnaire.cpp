#include "app/questionnaire.h"

#include <cstddef>
#include <type_traits>

#include "libs/questionnaire/questionnaire.h"
#include "platform/files/paths.h"
#include "platform/library/library.h"
#include "platform/profile/private_profile.h"
#include "settings/program_records.h"

namespace app {

// The plug-in reads the records through the C layout of its contract header:
// both must agree byte for byte.
#define VEXA_SAME_LAYOUT(ours, theirs) \
  static_assert(std::is_standard_layout_v<ours> && sizeof(ours) == sizeof(theirs), #ours)
#define VEXA_SAME_MEMBER(ours, theirs, member) \
  static_assert(offsetof(ours, member) == offsetof(theirs, member), #ours "::" #member)

VEXA_SAME_LAYOUT(settings::DialogSettings, VexaDialogSettings);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, product_name);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, product_parent);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, product_family);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, company_name);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, brand_name);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, program_manager_group_name);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, program_manager_icon_name);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, insist_on_email);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, trial_variant);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, allow_mail_fax);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, no_mail_variant);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, bitmap_variant);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, questionnaire_dll);
VEXA_SAME_MEMBER(settings::DialogSettings, VexaDialogSettings, questionnaire_section_name);

VEXA_SAME_LAYOUT(settings::ClientProgramInfo, VexaClientProgramInfo);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, exe_type);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, exe_version);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, launch_count);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, display_count);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, register_count);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, modem_trans_result);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, tcpip_trans_result);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, print_trans_result);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, program_exit_code);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, transmit_type);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, reminder_launch_count);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, reminder_display_count);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, activate_reminder_mode);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, override_reminder_mode);
VEXA_SAME_MEMBER(settings::ClientProgramInfo, VexaClientProgramInfo, no_vuvozeri);

VEXA_SAME_LAYOUT(settings::ProductInfo, VexaProductInfo);
VEXA_SAME_MEMBER(settings::ProductInfo, VexaProductInfo, version);
VEXA_SAME_MEMBER(settings::ProductInfo, VexaProductInfo, sku);
VEXA_SAME_MEMBER(settings::ProductInfo, VexaProductInfo, registered_flag);
VEXA_SAME_MEMBER(settings::ProductInfo, VexaProductInfo, revision);

VEXA_SAME_LAYOUT(settings::ProductIdentification, VexaProductIdentification);
VEXA_SAME_MEMBER(settings::ProductIdentification, VexaProductIdentification, company);
VEXA_SAME_MEMBER(settings::ProductIdentification, VexaProductIdentification, family);
VEXA_SAME_MEMBER(settings::ProductIdentification, VexaProductIdentification, product);
VEXA_SAME_MEMBER(settings::ProductIdentification, VexaProductIdentification, version);
VEXA_SAME_MEMBER(settings::ProductIdentification, VexaProductIdentification, product_identification_number);

VEXA_SAME_LAYOUT(settings::UserInfo, VexaUserInfo);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, user_identifier);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, first_name);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, middle_initial);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, last_name);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, company);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, address);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, address2);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, address3);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, city);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, state);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, country);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, zip_code);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, phone);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, phone_extension);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, email);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, email2);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, gender);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, address_type);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, phone_type);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, use);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, country_display_name);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, country_abbreviation);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, state_display_name);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, state_abbreviation);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, dialout_prefix);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, use_dialout_prefix);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, email_contact);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, mail_contact);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, phone_contact);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, twelve_or_younger);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, thirteen_or_older);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, adult_registering_child);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, email_rental);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, mail_rental);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, phone_rental);
VEXA_SAME_MEMBER(settings::UserInfo, VexaUserInfo, vuvozeri_rental);

VEXA_SAME_LAYOUT(settings::LaunchControl, VexaLaunchControl);
VEXA_SAME_MEMBER(settings::LaunchControl, VexaLaunchControl, only_if_unregistered);
VEXA_SAME_MEMBER(settings::LaunchControl, VexaLaunchControl, limit);
VEXA_SAME_MEMBER(settings::LaunchControl, VexaLaunchControl, frequency);

VEXA_SAME_LAYOUT(settings::RegistrationContext, VexaRegistrationContext);
VEXA_SAME_MEMBER(settings::RegistrationContext, VexaRegistrationContext, settings_path);
VEXA_SAME_MEMBER(settings::RegistrationContext, VexaRegistrationContext, data_file_path);
VEXA_SAME_MEMBER(settings::RegistrationContext, VexaRegistrationContext, dialog_settings);
VEXA_SAME_MEMBER(settings::RegistrationContext, VexaRegistrationContext, client_program_info);
VEXA_SAME_MEMBER(settings::RegistrationContext, VexaRegistrationContext, product_info);
VEXA_SAME_MEMBER(settings::RegistrationContext, VexaRegistrationContext, product_identification);
VEXA_SAME_MEMBER(settings::RegistrationContext, VexaRegistrationContext, user_info);
VEXA_SAME_MEMBER(settings::RegistrationContext, VexaRegistrationContext, locale_text);
VEXA_SAME_MEMBER(settings::RegistrationContext, VexaRegistrationContext, launch_control);

#undef VEXA_SAME_LAYOUT
#undef VEXA_SAME_MEMBER

namespace {

struct Questionnaire {
  platform::HMODULE module = nullptr;
  VexaDoSurveyProc do_survey = nullptr;
  VexaDoSurveyV2Proc do_survey_v2 = nullptr;
};

Questionnaire loaded;

}  // namespace

void LoadQuestionnaire(settings::DialogSettings& settings) {
  if (loaded.module != nullptr || settings.questionnaire_dll.empty()) return;
  char full_path[platform::kMaxPath];
  const platform::DWORD length =
      platform::GetFullPathNameA(settings.questionnaire_dll.c_str(), sizeof full_path, full_path, nullptr);
  if (length > 0 && length < sizeof full_path) settings.questionnaire_dll = full_path;
  loaded.module = platform::LoadLibraryA(settings.questionnaire_dll.c_str());
  if (loaded.module == nullptr) return;
  if (loaded.do_survey == nullptr) {
    loaded.do_survey = reinterpret_cast<VexaDoSurveyProc>(platform::GetProcAddress(loaded.module, "DoSurvey"));
  }
  if (loaded.do_survey_v2 == nullptr) {
    loaded.do_survey_v2 =
        reinterpret_cast<VexaDoSurveyV2Proc>(platform::GetProcAddress(loaded.module, "DoSurveyV2"));
  }
}

void UnloadQuestionnaire() {
  if (loaded.module != nullptr) platform::FreeLibrary(loaded.module);
  loaded = {};
}

bool QuestionnaireLoaded() { return loaded.module != nullptr; }

std::optional<pages::PageResult> RunQuestionnaireStep(const StepCall& call) {
  settings::RegistrationContext& context = *call.context;
  if (settings::ReadDoSurvey(context.settings_path.c_str()) != 1) return std::nullopt;
  // The plug-in shows its pages over the main window, through the window layer the program exports.
  void* main_window = static_cast<platform::Dialog*>(call.main_window);
  std::optional<pages::PageResult> result;
  if (loaded.do_survey != nullptr) {
    result = pages::AsPageResult(loaded.do_survey(nullptr, main_window, static_cast<std::int32_t>(call.direction),
                                                  context.data_file_path.c_str(),
                                                  reinterpret_cast<VexaDialogSettings*>(&context.dialog_settings)));
  }
  if (loaded.do_survey_v2 != nullptr) {
    result = pages::AsPageResult(
        loaded.do_survey_v2(nullptr, main_window, 1, reinterpret_cast<VexaRegistrationContext*>(&context)));
  }
  return result;
}

}  // namespace app
