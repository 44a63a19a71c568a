/*
 * Builds one CSV table from stored registrations. Each known stamp key is folded to one case and
 * given a fixed column in the header. Each registration's entries then go into those columns, or,
 * when the key is unknown or repeats an already filled column, onto the last column's list.
 * AppendField quotes and escapes every text field; the id is written bare as a number.
 */
#include "server/registration_export.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "platform/base/ascii_case.h"
#include "server/stamp_keys.h"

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
    // Each quote inside a field is doubled, so a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  if (quoted) out += '"';
}

}  // namespace

std::string RegistrationsCsv(const std::vector<StoredRegistration>& registrations) {
  std::unordered_map<std::string, std::size_t> column;  // folded key: its column
  std::string out = "id,received,version";
  for (const std::string_view key : kKnownStampKeys) {
    column.emplace(platform::FoldCase(key), column.size());
    out += ',';
    AppendField(out, key);
  }
  out += ",other keys\r\n";
  // One slot per known key, cleared for each registration. A slot points into that registration's
  // own entry, so it is only valid while the registrations vector is unchanged.
  std::vector<const std::string*> row(std::size(kKnownStampKeys));
  std::string others;
  for (const StoredRegistration& registration : registrations) {
    std::fill(row.begin(), row.end(), nullptr);
    others.clear();
    for (const StampEntry& entry : registration.entries) {
      const auto found = column.find(platform::FoldCase(entry.key));
      // Only the first entry whose folded key matches fills the slot. A later one in another
      // letter case, such as "serial number" after "Serial Number", goes into other keys.
      if (found != column.end() && row[found->second] == nullptr) {
        row[found->second] = &entry.value;
      } else {
        if (!others.empty()) others += '\n';
        others += entry.key;
        others += '=';
        others += entry.value;
      }
    }
    out += std::to_string(registration.id);
    out += ',';
    AppendField(out, registration.received);
    out += ',';
    AppendField(out, registration.version);
    for (const std::string* value : row) {
      out += ',';
      if (value != nullptr) AppendField(out, *value);
    }
    out += ',';
    AppendField(out, others);
    out += "\r\n";
  }
  return out;
}

}  // namespace receiver
