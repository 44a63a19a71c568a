// The one record of a run: created zero-filled by the driver, filled at
// start-up, changed in place by the pages and channels, saved at the end.
// It holds no pointers, so a copy is complete.
#pragma once

#include "platform/base/fixed_text.h"
#include "settings/dialog_settings.h"
#include "settings/launch_control.h"
#include "settings/product_identification.h"
#include "settings/program_records.h"
#include "settings/user_info.h"

namespace settings {

struct RegistrationContext {
  FixedText<260> settings_path;
  FixedText<260> data_file_path;
  DialogSettings dialog_settings;
  ClientProgramInfo client_program_info;
  ProductInfo product_info;
  ProductIdentification product_identification;
  UserInfo user_info;
  FixedText<32> locale_text;
  LaunchControl launch_control;
};

}  // namespace settings
