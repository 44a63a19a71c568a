#include "pages/page_navigation.h"

namespace pages {

namespace {
OutcomeMapping installed = kDriverOutcomes;
}  // namespace

void InstallOutcomeMapping(const OutcomeMapping& mapping) { installed = mapping; }

const OutcomeMapping& InstalledOutcomeMapping() { return installed; }

NavigationAction OutcomeToAction(PageResult code, PageResult* other) {
  if (code == installed.error) return NavigationAction::Error;
  if (code == installed.cancel) return NavigationAction::Cancel;
  if (code == installed.forward) return NavigationAction::Forward;
  if (code == installed.back) return NavigationAction::Back;
  if (code == installed.stay) return NavigationAction::Stay;
  if (other == nullptr) return static_cast<NavigationAction>(Code(code));
  *other = code;
  return NavigationAction::Forward;
}

PageResult ActionToOutcome(NavigationAction action) {
  switch (action) {
    case NavigationAction::Error:
      return installed.error;
    case NavigationAction::Cancel:
      return installed.cancel;
    case NavigationAction::Forward:
      return installed.forward;
    case NavigationAction::Back:
      return installed.back;
    case NavigationAction::Stay:
      return installed.stay;
  }
  return AsPageResult(static_cast<int>(action));
}

void NormaliseIndex(NavigationAction action, int count, int& index) {
  if (index >= 1 && index <= count) return;
  if (action == NavigationAction::Forward) index = 0;
  if (action == NavigationAction::Back) index = count + 1;
}

bool StepIndex(NavigationAction action, int count, int& index) {
  switch (action) {
    case NavigationAction::Cancel:
    case NavigationAction::Error:
      return false;
    case NavigationAction::Forward:
      ++index;
      break;
    case NavigationAction::Back:
      --index;
      break;
    case NavigationAction::Stay:
      break;
  }
  return index >= 1 && index <= count;
}

}  // namespace pages
