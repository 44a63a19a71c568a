// The questionnaire plug-in (libs/questionnaire/questionnaire.h): loaded once
// per run through the platform's library loader, called as wizard step 5 when
// the settings say "Do Survey" = 1, and unloaded at the end of the run. The
// library handle and its two entries are process-wide.
#pragma once

#include <optional>

#include "app/wizard_steps.h"
#include "settings/dialog_settings.h"

namespace app {

// Loads the library "questionnaire DLL" names, unless one is loaded already.
// The name is made a full path in place; a library that does not load is
// ignored, and each entry is looked up only while it is missing.
void LoadQuestionnaire(settings::DialogSettings& settings);
void UnloadQuestionnaire();
[[nodiscard]] bool QuestionnaireLoaded();

// Step 5: with "Do Survey" exactly 1, "DoSurvey" is called with the
// direction, then "DoSurveyV2" with 1; the last result is the step's. Nothing
// runs otherwise, and the step is passed.
std::optional<pages::PageResult> RunQuestionnaireStep(const StepCall& call);

}  // namespace app
