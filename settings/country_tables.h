// The country and state tables of "cou_sta.ini": display names and their
// abbreviations, looked up both ways, and a default country from the user's
// language. The file is only read; a missing file or section reads as empty.
// It sits below the pages, since the location page and the form both fill
// their lists from it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/fixed_text.h"

namespace settings {

inline constexpr char kCountryStateFile[] = "cou_sta.ini";
inline constexpr char kCountriesSection[] = "countries";

// The key names of a section in file order, read with a buffer that doubles
// until the whole list fits. False (and `keys` empty) when the section has no
// keys or memory for the list cannot be had. An empty or null section name
// means "countries".
bool ReadLocationKeys(const char* section, std::vector<std::string>& keys);

// Clears a combo box with `reset`, then hands it every key of the section in
// file order through `add`. Finding the control, and stopping when there is
// none, is the page's part. Keys are added only once the whole list was read.
void FillLocationCombo(const char* section, const std::function<void()>& reset,
                       const std::function<void(const char*)>& add);

// The value of the key `display_name` cut to output_size - 1; empty when the
// key is missing. An empty or null display name leaves the output unchanged.
void LookupAbbreviation(const char* section, const char* display_name, char* output,
                        std::size_t output_size);

// The first key whose value (up to 31 characters) equals the abbreviation,
// ASCII letters compared without regard to case. No match, or an empty
// abbreviation, leaves the output unchanged.
void FindNameByAbbreviation(const char* section, const char* abbreviation,
                            platform::FixedText<64>& output);

// The same with exact comparison of values up to 127 characters, in section
// 0 "countries", 1 "USA" or 2 "CAN". A key that does not fit the output
// leaves it unchanged; so do other selectors and an empty abbreviation.
void FindNameBySelector(int selector, const char* abbreviation, char* output,
                        std::size_t output_size);

// What follows the first "|" of `text`, at most 7 characters; no "|" leaves
// the output unchanged.
void AbbreviationAfterBar(const char* text, platform::FixedText<8>& output);

// "USA", "GBR", "CAN", "DEU" or "FRA" from the user's default language; any
// other language leaves the output unchanged.
void DefaultCountryFromLanguage(platform::FixedText<8>& output);

template <std::size_t N>
void LookupAbbreviation(const char* section, const char* display_name,
                        platform::FixedText<N>& output) {
  LookupAbbreviation(section, display_name, output.data(), N);
  output.Settle();
}

template <std::size_t N>
void FindNameBySelector(int selector, const char* abbreviation, platform::FixedText<N>& output) {
  FindNameBySelector(selector, abbreviation, output.data(), N);
}

}  // namespace settings
