// The page-outcome mapping: five outcome codes, one per navigation action,
// through which the wizard driver and the transmission step turn what a page
// returns into a move. Each installs its own codes when it starts; the mapping
// is process-wide and touched only by the user-interface thread. Which step
// follows which is the driver's business, not this unit's.
#pragma once

#include "pages/page_result.h"

namespace pages {

// Navigation actions. The type is open: OutcomeToAction without a place for
// another code hands an unmapped code back as itself.
enum class NavigationAction : int {
  Error = -1,
  Cancel = 0,
  Forward = 1,
  Back = 2,
  Stay = 3,
};

struct OutcomeMapping {
  PageResult error = PageResult::Failed;
  PageResult cancel = PageResult::RegisterLater;
  PageResult forward = PageResult::Next;
  PageResult back = PageResult::Back;
  PageResult stay = PageResult::Stay;
};

// The driver's codes; the transmission step installs the same with Retry to stay.
inline constexpr OutcomeMapping kDriverOutcomes{};
inline constexpr OutcomeMapping kTransmissionOutcomes{PageResult::Failed, PageResult::RegisterLater,
                                                      PageResult::Next, PageResult::Back, PageResult::Retry};

void InstallOutcomeMapping(const OutcomeMapping& mapping);
[[nodiscard]] const OutcomeMapping& InstalledOutcomeMapping();

// The action of `code`, tested against the error, cancel, forward, back and
// stay codes in that order. Any other code is stored in `other` and counts as
// Forward; without `other` the code itself is returned as the action.
[[nodiscard]] NavigationAction OutcomeToAction(PageResult code, PageResult* other = nullptr);

// The code installed for `action`; an action outside the five is returned as a code unchanged.
[[nodiscard]] PageResult ActionToOutcome(NavigationAction action);

// An index from 1 to `count` is left alone; otherwise Forward sets it to 0 and
// Back to count + 1, so that the next step moves it into range.
void NormaliseIndex(NavigationAction action, int count, int& index);

// Forward adds one, Back subtracts one, any other action but Cancel and Error
// leaves the index. False for Cancel and Error (index untouched); otherwise
// whether the index now lies from 1 to `count`.
[[nodiscard]] bool StepIndex(NavigationAction action, int count, int& index);

}  // namespace pages
