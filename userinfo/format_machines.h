// The format checks of the form's e-mail, zip code, postal code and telephone
// fields: table-driven state machines over single bytes, and the normalisers
// that rewrite an accepted text into the layout the form's messages show.
// When each check applies, and what the user is told, is the form page's part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace userinfo {

// A machine as constants: a class for every byte value, a row of next states
// per state (one column per class), the dead state and the accepting states.
// State 0 is the start state.
struct FormatMachine {
  const std::uint8_t* classes;  // 256 entries
  int class_count;
  int state_count;
  const std::int32_t* transitions;  // state_count rows of class_count columns
  int dead_state;
  std::span<const int> accepting_states;
};

extern const FormatMachine kEmailMachine;
extern const FormatMachine kUsZipCodeMachine;
extern const FormatMachine kCanadianPostalCodeMachine;
extern const FormatMachine kPhoneNumberMachine;

// Runs the machine up to the terminating zero or the dead state and returns
// the final state. A null text ends in state 0.
[[nodiscard]] int RunFormatMachine(const FormatMachine& machine, const char* text);
[[nodiscard]] bool IsAcceptingState(const FormatMachine& machine, int state);

// 1 when the text is valid, else 0. An empty or null text is invalid.
[[nodiscard]] int IsValidEmailAddress(const char* text);
[[nodiscard]] int IsValidUsZipCode(const char* text);
[[nodiscard]] int IsValidCanadianPostalCode(const char* text);
[[nodiscard]] int IsValidPhoneNumber(const char* text);

// Write the normalised form of a text the matching machine accepted: "12345" or
// "12345-6789" (at most 10 characters), "V6W 1C3" (7), "800-555-1212" (12).
// The output is zero-filled first; a null or empty text leaves it untouched.
// Nothing is written beyond output_size - 1 characters.
void FormatUsZipCode(const char* text, char* output, std::size_t output_size);
void FormatCanadianPostalCode(const char* text, char* output, std::size_t output_size);
void FormatPhoneNumber(const char* text, char* output, std::size_t output_size);

}  // namespace userinfo
