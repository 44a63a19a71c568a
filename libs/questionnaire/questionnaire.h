/* The questionnaire plug-in: an optional library named by the product's
 * settings ("questionnaire DLL" of section "Vexa Dialog GUI") that asks the
 * customer questions of its own as one step of the wizard. The program loads
 * it once per run, looks up the two entries below by name and calls whichever
 * it finds (both, when both exist: "DoSurvey" first, then "DoSurveyV2", whose
 * result wins), only when "Do Survey" of section "Vexa Client Program Info" in
 * the settings file is exactly 1.
 *
 * Results: the outcome of the step, as a page's.
 *     1 Next    2 Register Later    888 Back    -1 the step failed
 *   Any other number counts as Next.
 *
 * Arguments
 *   instance     reserved; null on this platform.
 *   main_window  the wizard's main window, the owner to give the plug-in's own
 *                pages. The plug-in shows its pages through the program's
 *                window layer (platform/dialog/dialog.h, DialogBoxIndirectParam
 *                with a template of its own); the program exports that layer
 *                to the libraries it loads, so a plug-in links no copy of it.
 *   direction    how the step is entered: 1 forward, 2 back, 3 the same step again.
 *                "DoSurveyV2" is always given 1.
 *   data_file_path, settings, context
 *                the run's records, valid for the call only. The plug-in may
 *                change them; it stores its answers through the profile
 *                functions in the section that "questionnaire section name"
 *                names (default "STAMP") of the data file, from where they
 *                reach the registration that is sent or printed.
 *
 * Texts are zero-terminated byte strings (UTF-8 here) in buffers of the sizes
 * below, terminator included; a plug-in that writes one keeps it within its
 * buffer and terminated.
 */
#ifndef VEXA_LIBS_QUESTIONNAIRE_QUESTIONNAIRE_H
#define VEXA_LIBS_QUESTIONNAIRE_QUESTIONNAIRE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VEXA_QUESTIONNAIRE_EXPORT __attribute__((visibility("default")))
#else
#define VEXA_QUESTIONNAIRE_EXPORT
#endif

/* The product and branding values of the settings file. */
typedef struct VexaDialogSettings {
  char product_name[128];
  char product_parent[128];
  char product_family[128];
  char company_name[64];
  char brand_name[64];
  char program_manager_group_name[80];
  char program_manager_icon_name[80];
  char insist_on_email[8];
  int32_t trial_variant;
  int32_t allow_mail_fax;
  char no_mail_variant[8];
  char bitmap_variant[16];
  char questionnaire_dll[260];
  char questionnaire_section_name[64];
} VexaDialogSettings;

typedef struct VexaClientProgramInfo {
  char exe_type[32];
  char exe_version[32];
  int32_t launch_count;
  int16_t display_count;
  int32_t register_count;
  char modem_trans_result[64];
  char tcpip_trans_result[64];
  char print_trans_result[64];
  char program_exit_code[64];
  char transmit_type[32];
  int32_t reminder_launch_count;
  int32_t reminder_display_count;
  int32_t activate_reminder_mode;
  int32_t override_reminder_mode;
  int32_t no_vuvozeri;
} VexaClientProgramInfo;

typedef struct VexaProductInfo {
  char version[64];
  char sku[16];
  int32_t registered_flag;
  char revision[8];
} VexaProductInfo;

typedef struct VexaProductIdentification {
  char company[256];
  char family[256];
  char product[256];
  char version[64];
  char product_identification_number[64];
} VexaProductIdentification;

/* The customer's record. */
typedef struct VexaUserInfo {
  char user_identifier[64];
  char first_name[64];
  char middle_initial[8];
  char last_name[64];
  char company[128];
  char address[128];
  char address2[128];
  char address3[128];
  char city[64];
  char state[64];
  char country[64];
  char zip_code[16];
  char phone[32];
  char phone_extension[16];
  char email[128];
  char email2[128];
  char gender[16];
  char address_type[16];
  char phone_type[16];
  char use[16];
  char country_display_name[64];
  char country_abbreviation[8];
  char state_display_name[64];
  char state_abbreviation[8];
  char dialout_prefix[8];
  char use_dialout_prefix[8];
  int32_t email_contact;
  int32_t mail_contact;
  int32_t phone_contact;
  int32_t twelve_or_younger;
  int32_t thirteen_or_older;
  int32_t adult_registering_child;
  int32_t email_rental;
  int32_t mail_rental;
  int32_t phone_rental;
  int32_t vuvozeri_rental;
} VexaUserInfo;

typedef struct VexaLaunchControl {
  int32_t only_if_unregistered;
  int16_t limit;
  int16_t frequency;
} VexaLaunchControl;

/* The whole record of the run. */
typedef struct VexaRegistrationContext {
  char settings_path[260];
  char data_file_path[260];
  VexaDialogSettings dialog_settings;
  VexaClientProgramInfo client_program_info;
  VexaProductInfo product_info;
  VexaProductIdentification product_identification;
  VexaUserInfo user_info;
  char locale_text[32];
  VexaLaunchControl launch_control;
} VexaRegistrationContext;

/* Exported as "DoSurvey". */
typedef int32_t (*VexaDoSurveyProc)(void* instance, void* main_window, int32_t direction,
                                    const char* data_file_path, VexaDialogSettings* settings);
/* Exported as "DoSurveyV2". */
typedef int32_t (*VexaDoSurveyV2Proc)(void* instance, void* main_window, int32_t direction,
                                      VexaRegistrationContext* context);

#ifdef __cplusplus
}
#endif

#endif /* VEXA_LIBS_QUESTIONNAIRE_QUESTIONNAIRE_H */
