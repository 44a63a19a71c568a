#include "server/registration_export.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace receiver {
namespace {

void AppendField(std::string& out, std::string_view value) {
  // The registrations come from the Internet; a formula in them must not run
  // where the maker opens the table.
  const bool formula = !value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos;
  const bool quoted = formula || value.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (quoted) out += '"';
  if (formula) out += '\'';
  for (const char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  if (quoted) out += '"';
}

}  // namespace

std::string RegistrationsCsv(const std::vector<StoredRegistration>& registrations) {
  std::vector<std::string> keys;
  std::unordered_map<std::string, std::size_t> column;
  for (const StoredRegistration& registration : registrations) {
    for (const StampEntry& entry : registration.entries) {
      if (column.emplace(entry.key, keys.size()).second) keys.push_back(entry.key);
    }
  }

  std::string out = "id,received,version";
  for (const std::string& key : keys) {
    out += ',';
    AppendField(out, key);
  }
  out += "\r\n";
  std::vector<const std::string*> row(keys.size());
  for (const StoredRegistration& registration : registrations) {
    std::fill(row.begin(), row.end(), nullptr);
    for (const StampEntry& entry : registration.entries) row[column.at(entry.key)] = &entry.value;
    out += std::to_string(registration.id);
    out += ',';
    AppendField(out, registration.received);
    out += ',';
    AppendField(out, registration.version);
    for (const std::string* value : row) {
      out += ',';
      if (value != nullptr) AppendField(out, *value);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace receiver
