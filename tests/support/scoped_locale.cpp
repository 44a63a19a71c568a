#include "tests/support/scoped_locale.h"

#include <clocale>
#include <cstdlib>

namespace testing_support {

ScopedLocale::ScopedLocale(const char* name) {
  if (const char* current = std::setlocale(LC_ALL, nullptr)) previous_locale_ = current;
  if (const char* path = std::getenv("LOCPATH")) {
    had_locale_path_ = true;
    previous_locale_path_ = path;
  }
  // glibc looks here before its own archive.
  ::setenv("LOCPATH", VEXA_TEST_LOCALE_DIR, 1);
  active_ = std::setlocale(LC_ALL, name) != nullptr;
}

ScopedLocale::~ScopedLocale() {
  std::setlocale(LC_ALL, previous_locale_.empty() ? "C" : previous_locale_.c_str());
  if (had_locale_path_) {
    ::setenv("LOCPATH", previous_locale_path_.c_str(), 1);
  } else {
    ::unsetenv("LOCPATH");
  }
}

}  // namespace testing_support
