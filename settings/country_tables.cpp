#include "settings/country_tables.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/profile/private_profile.h"
#include "platform/system/language.h"
#include "platform/system/system_info.h"

namespace settings {
namespace {

constexpr platform::DWORD kFirstKeyListSize = 1024;
// Far beyond any real table; the profile layer refuses files this large anyway.
constexpr platform::DWORD kLargestKeyListSize = 1u << 30;

const char* SectionOrCountries(const char* section) {
  return (section == nullptr || *section == '\0') ? kCountriesSection : section;
}

// The zero-separated key names of a section, ended by an empty name.
class KeyList {
 public:
  // Reads the list; Empty() afterwards when there is none or no memory.
  explicit KeyList(const char* section) {
    const char* name = SectionOrCountries(section);
    for (platform::DWORD size = kFirstKeyListSize; size <= kLargestKeyListSize; size *= 2) {
      buffer_.reset(new (std::nothrow) char[size]);
      if (!buffer_) return;
      const platform::DWORD count =
          platform::GetPrivateProfileStringA(name, nullptr, "", buffer_.get(), size, kCountryStateFile);
      if (count == 0) {
        buffer_.reset();
        return;
      }
      // size - 2 is the profile call's sign that the list was cut off.
      if (count != size - 2) return;
    }
    buffer_.reset();
  }

  [[nodiscard]] bool Empty() const { return !buffer_; }

  // Calls `visit` with each name in file order until it returns true.
  template <typename Visit>
  void ForEach(Visit visit) const {
    if (!buffer_) return;
    for (const char* key = buffer_.get(); *key != '\0'; key += std::strlen(key) + 1) {
      if (visit(key)) return;
    }
  }

 private:
  std::unique_ptr<char[]> buffer_;
};

char FoldAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualIgnoringAsciiCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (FoldAsciiLetter(*a) != FoldAsciiLetter(*b)) return false;
  }
  return *a == *b;
}

struct LanguageCountry {
  unsigned primary;
  unsigned sub;
  const char* abbreviation;
};

constexpr LanguageCountry kLanguageCountries[] = {
    {0x09, 1, "USA"}, {0x09, 2, "GBR"}, {0x09, 4, "CAN"},
    {0x07, 1, "DEU"}, {0x0C, 1, "FRA"}, {0x0C, 3, "CAN"},
};

constexpr const char* kSelectorSections[] = {kCountriesSection, "USA", "CAN"};

}  // namespace

bool ReadLocationKeys(const char* section, std::vector<std::string>& keys) {
  keys.clear();
  const KeyList list(section);
  list.ForEach([&](const char* key) {
    keys.emplace_back(key);
    return false;
  });
  return !keys.empty();
}

void FillLocationCombo(const char* section, const std::function<void()>& reset,
                       const std::function<void(const char*)>& add) {
  reset();
  const KeyList list(section);
  list.ForEach([&](const char* key) {
    add(key);
    return false;
  });
}

void LookupAbbreviation(const char* section, const char* display_name, char* output,
                        std::size_t output_size) {
  if (display_name == nullptr || *display_name == '\0' || output == nullptr || output_size == 0) {
    return;
  }
  platform::GetPrivateProfileStringA(SectionOrCountries(section), display_name, "", output,
                                     static_cast<platform::DWORD>(output_size), kCountryStateFile);
}

void FindNameByAbbreviation(const char* section, const char* abbreviation,
                            platform::FixedText<64>& output) {
  if (abbreviation == nullptr || *abbreviation == '\0') return;
  const char* name = SectionOrCountries(section);
  const KeyList list(name);
  list.ForEach([&](const char* key) {
    char value[32];
    platform::GetPrivateProfileStringA(name, key, "", value, sizeof value, kCountryStateFile);
    if (!EqualIgnoringAsciiCase(value, abbreviation)) return false;
    output = key;
    return true;
  });
}

void FindNameBySelector(int selector, const char* abbreviation, char* output,
                        std::size_t output_size) {
  if (selector < 0 || selector > 2 || abbreviation == nullptr || *abbreviation == '\0' ||
      output == nullptr) {
    return;
  }
  const char* name = kSelectorSections[selector];
  const KeyList list(name);
  list.ForEach([&](const char* key) {
    char value[128];
    platform::GetPrivateProfileStringA(name, key, "", value, sizeof value, kCountryStateFile);
    if (std::strcmp(value, abbreviation) != 0) return false;
    const std::size_t length = std::strlen(key);
    if (length < output_size) std::memcpy(output, key, length + 1);
    return true;
  });
}

void AbbreviationAfterBar(const char* text, platform::FixedText<8>& output) {
  if (text == nullptr) return;
  const char* bar = std::strchr(text, '|');
  if (bar != nullptr) output = bar + 1;
}

void DefaultCountryFromLanguage(platform::FixedText<8>& output) {
  const platform::LANGID language = platform::GetUserDefaultLangID();
  const unsigned primary = platform::PrimaryLanguage(language);
  const unsigned sub = platform::SubLanguage(language);
  for (const LanguageCountry& row : kLanguageCountries) {
    if (row.primary == primary && row.sub == sub) {
      output = row.abbreviation;
      return;
    }
  }
}

}  // namespace settings
