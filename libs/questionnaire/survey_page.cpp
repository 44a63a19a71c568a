#include "libs/questionnaire/survey_page.h"

#include <cstdio>

namespace survey {
namespace {

bool Digits(std::string_view text, std::size_t least, std::size_t most) {
  if (text.size() < least || text.size() > most) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int Number(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

int DaysIn(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::string ChildGenderKey(int n) { return "KIDGEN" + std::to_string(n); }
std::string ChildBirthdayKey(int n) { return "KIDBDAY" + std::to_string(n); }

std::optional<std::string> NormalisedBirthday(std::string_view typed, int this_year) {
  const std::size_t first = typed.find('/');
  const std::size_t second = first == std::string_view::npos ? first : typed.find('/', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view month = typed.substr(0, first);
  const std::string_view day = typed.substr(first + 1, second - first - 1);
  const std::string_view year = typed.substr(second + 1);
  if (!Digits(month, 1, 2) || !Digits(day, 1, 2) || !Digits(year, 4, 4)) return std::nullopt;
  const int m = Number(month), d = Number(day), y = Number(year);
  if (y < 1900 || y > this_year || m < 1 || m > 12 || d < 1 || d > DaysIn(m, y)) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", m, d, y);
  return std::string(text);
}

}  // namespace survey
