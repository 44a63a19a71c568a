// The sample questionnaire's one page: how the customer heard of the product,
// and the gender and date of birth of up to five children. Its template is its
// own; the ids below are what its tests and anyone scripting it address. The
// answers live in the data file's questionnaire section under the keys below.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace survey {

inline constexpr int kSurveyPage = 9100;
inline constexpr int kHeardFrom = 9101;
inline constexpr int kChildren = 5;
// Child n, from 1 to kChildren.
[[nodiscard]] constexpr int ChildGender(int n) { return 9110 + n; }
[[nodiscard]] constexpr int ChildBirthday(int n) { return 9120 + n; }

inline constexpr char kHeardFromKey[] = "HOWHEARD";
// "KIDGEN1" .. "KIDGEN5": "F" or "M"; "KIDBDAY1" .. "KIDBDAY5": "MM/DD/YYYY".
[[nodiscard]] std::string ChildGenderKey(int n);
[[nodiscard]] std::string ChildBirthdayKey(int n);

// A date of birth as typed (month/day/year, one or two digits for month and day,
// four for the year, no later than `this_year`) in the stored form "MM/DD/YYYY";
// nothing when it is no such date.
[[nodiscard]] std::optional<std::string> NormalisedBirthday(std::string_view typed, int this_year);

}  // namespace survey
