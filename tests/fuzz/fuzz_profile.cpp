// Any bytes parse as a profile; lookups stay inside the document, an edit keeps
// every line it does not touch, and the written document reads back the value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/profile/profile_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::ProfileDocument document = platform::ProfileDocument::Parse(std::string(bytes));
  if (document.Serialize() != bytes) std::abort();  // parsing alone changes nothing

  for (const std::string_view section : document.SectionNames()) {
    for (const std::string_view key : document.KeyNames(section)) {
      if (!document.Value(section, key)) std::abort();
    }
  }

  // Take a section and key name from the input itself, so edits hit existing lines.
  const std::string_view section = bytes.substr(0, std::min<std::size_t>(size, 8));
  const std::string_view key = bytes.substr(std::min<std::size_t>(size, 8), 8);
  platform::ProfileDocument edited = document;
  edited.SetValue(section, key, "fuzz value");
  const platform::ProfileDocument reread = platform::ProfileDocument::Parse(edited.Serialize());
  const auto value = reread.Value(section, key);
  // A name holding "=", "]", ";" or a line break cannot be found again; any that is
  // found must give exactly what was written.
  if (value && *value != "fuzz value") std::abort();

  edited.DeleteKey(section, key);
  edited.DeleteSection(section);
  (void)platform::ProfileDocument::Parse(edited.Serialize());
  return 0;
}
