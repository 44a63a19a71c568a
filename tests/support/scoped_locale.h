// Runs a test under a named C locale, as a Qt program runs under the user's
// (QCoreApplication calls setlocale(LC_ALL, "")), and restores the old one.
// The Turkish locale is built into the build folder, so nothing is installed.
#pragma once

#include <string>

namespace testing_support {

// Where the letter case of "i" and "I" differs from ASCII.
inline constexpr char kTurkishLocale[] = "tr_TR.UTF-8";

class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name);
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  // False when the locale could not be set; the caller's test then fails.
  [[nodiscard]] bool active() const { return active_; }

 private:
  std::string previous_locale_;
  std::string previous_locale_path_;
  bool had_locale_path_ = false;
  bool active_ = false;
};

}  // namespace testing_support
