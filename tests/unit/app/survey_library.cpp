// Questionnaire libraries for the driver's tests, built three ways: with both
// entries, with "DoSurveyV2" only, and with neither. Each keeps a log of its
// calls and plays the results a test queued; a test reaches both through the
// same library the driver loads.
#include <cstring>
#include <deque>
#include <string>

#include "libs/questionnaire/questionnaire.h"

namespace {

std::string call_log;
std::deque<int> results;

[[maybe_unused]] int32_t Next() {
  if (results.empty()) return 1;
  const int result = results.front();
  results.pop_front();
  return result;
}

}  // namespace

extern "C" {

VEXA_QUESTIONNAIRE_EXPORT void SurveyQueueResults(const int* queued, int count) {
  results.assign(queued, queued + count);
  call_log.clear();
}

VEXA_QUESTIONNAIRE_EXPORT const char* SurveyCallLog() { return call_log.c_str(); }

#if defined(SURVEY_DO_SURVEY)
VEXA_QUESTIONNAIRE_EXPORT int32_t DoSurvey(void*, void* main_window, int32_t direction, const char* data_file_path,
                                           VexaDialogSettings* settings) {
  call_log += "DoSurvey " + std::to_string(direction) + " " + settings->product_name + " " +
              (std::strstr(data_file_path, "VEXA.INI") != nullptr ? "data" : "no-data") +
              (main_window != nullptr ? " owner" : "") + ";";
  return Next();
}
#endif

#if defined(SURVEY_DO_SURVEY_V2)
VEXA_QUESTIONNAIRE_EXPORT int32_t DoSurveyV2(void*, void* main_window, int32_t direction,
                                             VexaRegistrationContext* context) {
  call_log += "DoSurveyV2 " + std::to_string(direction) + " " + context->dialog_settings.product_name + " " +
              context->product_identification.company + (main_window != nullptr ? " owner" : "") + ";";
  return Next();
}
#endif

}  // extern "C"
