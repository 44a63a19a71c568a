#include "userinfo/format_machines.h"

#include <array>
#include <cstring>

namespace userinfo {
namespace {

using ClassTable = std::array<std::uint8_t, 256>;

// Blanks and digits as the "C" locale has them.
constexpr bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr unsigned char UpperAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

template <typename Classify>
constexpr ClassTable MakeClassTable(Classify classify) {
  ClassTable table{};
  for (unsigned c = 0; c < 256; ++c) table[c] = classify(static_cast<unsigned char>(c));
  return table;
}

// E-mail: 0 address character, 1 ".", 2 "@", 3 blank, punctuation and control
// characters, 4 "[", 5 "]", 6 backslash, 7 double quote, 8 carriage return.
constexpr ClassTable kEmailClasses = MakeClassTable([](unsigned char c) -> std::uint8_t {
  switch (c) {
    case '.': return 1;
    case '@': return 2;
    case ' ': case '(': case ')': case ',': case ':': case ';': case '<': case '>': case 127:
      return 3;
    case '[': return 4;
    case ']': return 5;
    case '\\': return 6;
    case '"': return 7;
    case '\r': return 8;
    default: return c < 32 ? 3 : 0;
  }
});

constexpr std::int32_t kEmailTransitions[8][9] = {
    {1, 7, 7, 7, 7, 7, 7, 7, 7},  // 0 start
    {1, 2, 3, 7, 7, 7, 7, 7, 7},  // 1 inside a word of the local part
    {1, 7, 7, 7, 7, 7, 7, 7, 7},  // 2 after a "." of the local part
    {4, 7, 7, 7, 7, 7, 7, 7, 7},  // 3 after the "@"
    {4, 5, 7, 7, 7, 7, 7, 7, 7},  // 4 inside the first label of the domain
    {6, 7, 7, 7, 7, 7, 7, 7, 7},  // 5 after a "." of the domain
    {6, 5, 7, 7, 7, 7, 7, 7, 7},  // 6 inside a later label (accepting)
    {7, 7, 7, 7, 7, 7, 7, 7, 7},  // 7 dead
};
constexpr int kEmailAccepting[] = {6};

// Zip code: 0 digit, 1 "-", 2 blank, 3 anything else.
constexpr ClassTable kZipClasses = MakeClassTable([](unsigned char c) -> std::uint8_t {
  if (IsDigit(c)) return 0;
  if (c == '-') return 1;
  if (IsBlank(c)) return 2;
  return 3;
});

constexpr std::int32_t kZipTransitions[23][4] = {
    {1, 22, 11, 22},   // 0 start
    {2, 22, 12, 22},   // 1 one digit
    {3, 22, 13, 22},   // 2
    {4, 22, 14, 22},   // 3
    {5, 22, 15, 22},   // 4
    {7, 6, 16, 22},    // 5 five digits (accepting)
    {7, 22, 17, 22},   // 6 five digits and the "-"
    {8, 22, 18, 22},   // 7
    {9, 22, 19, 22},   // 8
    {10, 22, 20, 22},  // 9
    {22, 22, 21, 22},  // 10 nine digits (accepting)
    {1, 22, 11, 22},   // 11 to 21: as 0 to 10, after blanks
    {2, 22, 12, 22},
    {3, 22, 13, 22},
    {4, 22, 14, 22},
    {5, 22, 15, 22},
    {7, 6, 16, 22},    // 16 (accepting)
    {7, 22, 17, 22},
    {8, 22, 18, 22},
    {9, 22, 19, 22},
    {10, 22, 20, 22},
    {22, 22, 21, 22},  // 21 (accepting)
    {22, 22, 22, 22},  // 22 dead
};
constexpr int kZipAccepting[] = {5, 10, 16, 21};

// Postal code: 0 digit, 1 a letter other than D F I O Q U W Z, 2 W or Z,
// 3 blank, 4 anything else. A "-" counts as a blank: the code's halves are
// often typed with one, and the check treats it exactly as a space.
constexpr ClassTable kPostalClasses = MakeClassTable([](unsigned char c) -> std::uint8_t {
  if (IsDigit(c)) return 0;
  if (IsBlank(c) || c == '-') return 3;
  if (!IsAsciiLetter(c)) return 4;
  switch (UpperAscii(c)) {
    case 'D': case 'F': case 'I': case 'O': case 'Q': case 'U': return 4;
    case 'W': case 'Z': return 2;
    default: return 1;
  }
});

constexpr std::int32_t kPostalTransitions[16][5] = {
    {15, 1, 15, 8, 15},    // 0 start
    {2, 15, 15, 9, 15},    // 1 first letter
    {15, 3, 3, 10, 15},    // 2 first digit
    {5, 15, 15, 4, 15},    // 3 second letter
    {5, 15, 15, 11, 15},   // 4 first half and one blank
    {15, 6, 6, 12, 15},    // 5 second digit
    {7, 15, 15, 13, 15},   // 6 third letter
    {15, 15, 15, 14, 15},  // 7 third digit (accepting)
    {15, 1, 15, 8, 15},    // 8 as 0, after blanks
    {2, 15, 15, 9, 15},    // 9 as 1, after blanks
    {15, 3, 3, 10, 15},    // 10 as 2, after blanks
    {5, 15, 15, 11, 15},   // 11 first half and two or more blanks
    {15, 6, 6, 12, 15},    // 12 as 5, after blanks
    {7, 15, 15, 13, 15},   // 13 as 6, after blanks
    {15, 15, 15, 14, 15},  // 14 as 7, after blanks (accepting)
    {15, 15, 15, 15, 15},  // 15 dead
};
constexpr int kPostalAccepting[] = {7, 14};

// Telephone: 0 the digit "1", 1 other digits, 2 "-" "." "/" or backslash,
// 3 "(", 4 ")", 5 blank, 6 anything else.
constexpr ClassTable kPhoneClasses = MakeClassTable([](unsigned char c) -> std::uint8_t {
  if (c == '1') return 0;
  if (IsDigit(c)) return 1;
  if (c == '-' || c == '.' || c == '/' || c == '\\') return 2;
  if (c == '(') return 3;
  if (c == ')') return 4;
  if (IsBlank(c)) return 5;
  return 6;
});

constexpr std::int32_t kPhoneTransitions[30][7] = {
    {1, 2, 29, 15, 29, 17, 29},    // 0 start
    {29, 2, 12, 15, 29, 18, 29},   // 1 a leading "1"
    {3, 3, 29, 29, 29, 19, 29},    // 2 one digit of the area code
    {4, 4, 29, 29, 29, 20, 29},    // 3 two digits of the area code
    {5, 5, 13, 29, 16, 21, 29},    // 4 area code complete
    {6, 6, 29, 29, 29, 22, 29},    // 5 one digit of the exchange
    {7, 7, 29, 29, 29, 23, 29},    // 6 two digits of the exchange
    {8, 8, 14, 29, 29, 24, 29},    // 7 exchange complete
    {9, 9, 29, 29, 29, 25, 29},    // 8 one digit of the line number
    {10, 10, 29, 29, 29, 26, 29},  // 9 two digits of the line number
    {11, 11, 29, 29, 29, 27, 29},  // 10 three digits of the line number
    {29, 29, 29, 29, 29, 28, 29},  // 11 line number complete (accepting)
    {29, 2, 29, 15, 29, 18, 29},   // 12 the leading "1" and a separator
    {5, 5, 29, 29, 29, 21, 29},    // 13 area code and a separator
    {8, 8, 29, 29, 29, 24, 29},    // 14 exchange and a separator
    {29, 2, 29, 29, 29, 18, 29},   // 15 after "("
    {5, 5, 29, 29, 29, 21, 29},    // 16 area code and ")"
    {1, 2, 29, 29, 29, 17, 29},    // 17 blanks at the start
    {29, 2, 12, 15, 29, 18, 29},   // 18 blanks after a leading "1" or after "("
    {3, 3, 29, 29, 29, 19, 29},    // 19 as 2, after blanks
    {4, 4, 29, 29, 29, 20, 29},    // 20 as 3, after blanks
    {5, 5, 13, 29, 16, 21, 29},    // 21 blanks after the area code or after ")"
    {6, 6, 29, 29, 29, 22, 29},    // 22 as 5, after blanks
    {7, 7, 29, 29, 29, 23, 29},    // 23 as 6, after blanks
    {8, 8, 14, 29, 29, 24, 29},    // 24 as 7, after blanks
    {9, 9, 29, 29, 29, 25, 29},    // 25 as 8, after blanks
    {10, 10, 29, 29, 29, 26, 29},  // 26 as 9, after blanks
    {11, 11, 29, 29, 29, 27, 29},  // 27 as 10, after blanks
    {29, 29, 29, 29, 29, 28, 29},  // 28 blanks after a complete number
    {29, 29, 29, 29, 29, 29, 29},  // 29 dead
};
constexpr int kPhoneAccepting[] = {11};

// Appends to a zero-filled output, never past its last byte.
class Appender {
 public:
  Appender(char* output, std::size_t size) : output_(output), size_(size) {
    std::memset(output_, 0, size_);
  }
  void Append(char c) {
    if (count_ + 1 < size_) output_[count_++] = c;
  }
  [[nodiscard]] std::size_t count() const { return count_; }

 private:
  char* output_;
  std::size_t size_;
  std::size_t count_ = 0;
};

bool CanFormat(const char* text, const char* output, std::size_t output_size) {
  return text != nullptr && *text != '\0' && output != nullptr && output_size != 0;
}

}  // namespace

const FormatMachine kEmailMachine{kEmailClasses.data(), 9, 8, &kEmailTransitions[0][0], 7,
                                  kEmailAccepting};
const FormatMachine kUsZipCodeMachine{kZipClasses.data(), 4, 23, &kZipTransitions[0][0], 22,
                                      kZipAccepting};
const FormatMachine kCanadianPostalCodeMachine{kPostalClasses.data(), 5, 16,
                                               &kPostalTransitions[0][0], 15, kPostalAccepting};
const FormatMachine kPhoneNumberMachine{kPhoneClasses.data(), 7, 30, &kPhoneTransitions[0][0], 29,
                                        kPhoneAccepting};

int RunFormatMachine(const FormatMachine& machine, const char* text) {
  int state = 0;
  if (text == nullptr) return state;
  for (const char* position = text; *position != '\0'; ++position) {
    const std::uint8_t input = machine.classes[static_cast<unsigned char>(*position)];
    state = machine.transitions[state * machine.class_count + input];
    if (state == machine.dead_state) break;
  }
  return state;
}

bool IsAcceptingState(const FormatMachine& machine, int state) {
  for (const int accepting : machine.accepting_states) {
    if (accepting == state) return true;
  }
  return false;
}

namespace {
int Accepts(const FormatMachine& machine, const char* text) {
  return IsAcceptingState(machine, RunFormatMachine(machine, text)) ? 1 : 0;
}
}  // namespace

int IsValidEmailAddress(const char* text) { return Accepts(kEmailMachine, text); }
int IsValidUsZipCode(const char* text) { return Accepts(kUsZipCodeMachine, text); }
int IsValidCanadianPostalCode(const char* text) { return Accepts(kCanadianPostalCodeMachine, text); }
int IsValidPhoneNumber(const char* text) { return Accepts(kPhoneNumberMachine, text); }

void FormatUsZipCode(const char* text, char* output, std::size_t output_size) {
  if (!CanFormat(text, output, output_size)) return;
  Appender out(output, output_size);
  for (const char* c = text; *c != '\0'; ++c) {
    if (IsBlank(static_cast<unsigned char>(*c))) continue;
    if (out.count() == 5 && *c != '-') out.Append('-');
    out.Append(*c);
  }
}

void FormatCanadianPostalCode(const char* text, char* output, std::size_t output_size) {
  if (!CanFormat(text, output, output_size)) return;
  Appender out(output, output_size);
  for (const char* c = text; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (IsBlank(byte) || byte == '-') continue;
    if (out.count() == 3) out.Append(' ');
    out.Append(static_cast<char>(UpperAscii(byte)));
  }
}

void FormatPhoneNumber(const char* text, char* output, std::size_t output_size) {
  if (!CanFormat(text, output, output_size)) return;
  Appender out(output, output_size);
  for (const char* c = text; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (IsBlank(byte)) continue;
    // A leading "1", "(" and separators come before the area code.
    if (out.count() == 0 && (!IsDigit(byte) || byte == '1')) continue;
    if (out.count() == 3 || out.count() == 7) {
      out.Append('-');
      if (IsDigit(byte)) out.Append(*c);
      continue;
    }
    // Only digits follow: the machine also accepts ") -" after the area code,
    // whose second separator would otherwise land inside the exchange.
    if (IsDigit(byte)) out.Append(*c);
  }
}

}  // namespace userinfo
