#include "transmit/registration_form.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/files/paths.h"
#include "platform/files/temp_files.h"
#include "platform/profile/private_profile.h"
#include "platform/strings/load_string.h"
#include "resources/string_ids.h"
#include "settings/profile_fields.h"
#include "transmit/user_identifier.h"

namespace transmit {
namespace {

using platform::FixedText;

constexpr int kChildCount = 5;

void LookUpInBlockOf(const char* key, const char* country, FixedText<64>& value) {
  FixedText<64> block;
  settings::ReadText(country, "MailFax", "", block, kMailFaxFile);
  if (block.empty()) settings::ReadText("DEFAULT", "MailFax", "", block, kMailFaxFile);
  value.Clear();
  if (block.empty()) return;
  settings::ReadText(block.c_str(), key, "", value, kMailFaxFile);
}

// The form's text, each "\n" of a format written as CR LF.
class FormText {
 public:
  void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
      std::string line(static_cast<std::size_t>(length) + 1, '\0');
      std::vsnprintf(line.data(), line.size(), format, arguments);
      line.pop_back();
      for (const char c : line) {
        if (c == '\n') text_ += '\r';
        text_ += c;
      }
    }
    va_end(arguments);
  }
  [[nodiscard]] const std::string& text() const { return text_; }

 private:
  std::string text_;
};

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  char text[16] = {};
  if (local == nullptr || std::strftime(text, sizeof text, "%Y%m%d", local) == 0) return {};
  return text;
}

bool MakeFormFile(char* path, std::size_t capacity) {
  char directory[256];
  const platform::DWORD length = platform::GetTempPathA(sizeof directory, directory);
  if (length == 0 || length >= sizeof directory) return false;
  char made[platform::kMaxPath];
  if (platform::GetTempFileNameA(directory, kFormFilePrefix, 0, made) == 0) return false;
  if (std::strlen(made) >= capacity) {
    platform::DeleteFileA(made);
    return false;
  }
  std::memcpy(path, made, std::strlen(made) + 1);
  return true;
}

}  // namespace

void LookUpMailFax(const char* key, const settings::UserInfo& user, FixedText<64>& value) {
  LookUpInBlockOf(key, user.country_abbreviation.c_str(), value);
}

FormAddress LookUpFormAddress(const settings::UserInfo& user) {
  FormAddress address;
  LookUpMailFax("FAX", user, address.fax);
  if (address.fax.empty()) LookUpInBlockOf("FAX", kFallbackBlock, address.fax);

  // Once the address falls back, every line comes from the fallback block.
  LookUpMailFax("Mail1", user, address.lines[0]);
  const char* address_country = user.country_abbreviation.c_str();
  if (address.lines[0].empty()) {
    address_country = kFallbackBlock;
    LookUpInBlockOf("Mail1", address_country, address.lines[0]);
  }
  for (char digit = '2'; digit <= '8'; ++digit) {
    char key[] = "Mailx";
    key[4] = digit;
    LookUpInBlockOf(key, address_country, address.lines[digit - '1']);
  }
  return address;
}

std::string MonthAndYear(std::string_view date) {
  const std::size_t first = date.find('/');
  if (first == std::string_view::npos) return std::string(date);
  const std::size_t second = date.find('/', first + 1);
  if (second == std::string_view::npos) return std::string(date);
  const std::size_t third = date.find('/', second + 1);
  const std::string_view month = date.substr(0, first);
  const std::string_view year =
      date.substr(second + 1, third == std::string_view::npos ? std::string_view::npos
                                                              : third - second - 1);
  return std::string(month) + "/" + std::string(year);
}

int BuildRegistrationForm(settings::RegistrationContext& context, char* path,
                          std::size_t capacity) {
  GetUserIdentifier(context);
  if (path == nullptr || capacity == 0) return 1;
  path[0] = '\0';
  if (!MakeFormFile(path, capacity)) return 1;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 1;

  char fax_to[81], mail_to[81], either[81];
  platform::LoadStringA(resources::kIdsFormFaxTo, fax_to, sizeof fax_to);
  platform::LoadStringA(resources::kIdsFormMailTo, mail_to, sizeof mail_to);
  platform::LoadStringA(resources::kIdsFormOr, either, sizeof either);

  const settings::UserInfo& user = context.user_info;
  const FormAddress address = LookUpFormAddress(user);
  FormText form;
  form.Add("\n\n\n\n%s\n\t\t%s\n\n%s\n\n%s\n", fax_to, address.fax.c_str(), either, mail_to);
  for (const FixedText<64>& line : address.lines) form.Add("\t\t%s\n", line.c_str());

  const settings::ProductIdentification& product = context.product_identification;
  form.Add("\tProduct:          %s\n\tSKU:              %s\n\tDate:             %s\n",
           product.product.c_str(), product.product_identification_number.c_str(),
           TodayText().c_str());
  form.Add("\tEXE Type:         %s\n", "WIN32");
  form.Add("\tRegistration ID:  %s\n", user.user_identifier.c_str());
  form.Add("\tFirst Name:       %s\n\tMI:               %s\n\tLastName:         %s\n",
           user.first_name.c_str(), user.middle_initial.c_str(), user.last_name.c_str());
  form.Add("\tGender:           %s\n", user.gender.c_str());
  form.Add("\tCompany:          %s\n", user.company.c_str());
  form.Add("\tAddress 1:        %s\n", user.address.c_str());
  form.Add("\tAddress 2:        %s\n", user.address2.c_str());
  form.Add("\tAddress 3:        %s\n", user.address3.c_str());
  form.Add("\tCity:             %s\n", user.city.c_str());
  form.Add("\tState:            %s\n", user.state_display_name.c_str());
  form.Add("\tZip Code:         %s\n", user.zip_code.c_str());
  form.Add("\tCountry:          %s\n", user.country_display_name.c_str());
  form.Add("\tAddress is:       %s\n", user.address_type.c_str());
  form.Add("\tPhone Number:     %s\n\tExt.:             %s\n", user.phone.c_str(),
           user.phone_extension.c_str());
  form.Add("\tPhone is:         %s\n", user.phone_type.c_str());
  form.Add("\tEmail Address:    %s\n", user.email.c_str());
  form.Add("\tContact Flags:    %d%d%d-%d%d%d%d\n", user.email_contact, user.mail_contact,
           user.phone_contact, user.email_rental, user.mail_rental, user.phone_rental,
           user.vuvozeri_rental);
  form.Add("\tUse:              %s\n", user.use.c_str());

  const char* section = context.dialog_settings.questionnaire_section_name.c_str();
  const char* data_file = context.data_file_path.c_str();
  for (int child = 1; child <= kChildCount; ++child) {
    char gender_key[] = "KIDGENx";
    char birthday_key[] = "KIDBDAYx";
    gender_key[6] = static_cast<char>('0' + child);
    birthday_key[7] = static_cast<char>('0' + child);
    FixedText<256> gender, birthday;
    settings::ReadText(section, gender_key, "", gender, data_file);
    settings::ReadText(section, birthday_key, "", birthday, data_file);
    form.Add("\tChild %d:\n", child);
    form.Add("\t    Gender:       %s\n", gender.c_str());
    form.Add("\t    D.O.B.:       %s\n", MonthAndYear(birthday.view()).c_str());
  }

  const std::string& text = form.text();
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool closed = std::fclose(file) == 0;
  return written && closed ? 0 : 1;
}

}  // namespace transmit
