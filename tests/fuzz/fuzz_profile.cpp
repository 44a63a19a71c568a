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

  // A copy indexed whole answers as the original, which indexes as it is asked.
  platform::ProfileDocument indexed = document;
  indexed.FullyIndex();
  for (const std::string_view section : document.SectionNames()) {
    for (const std::string_view key : document.KeyNames(section)) {
      const auto value = document.Value(section, key);
      if (!value || indexed.Value(section, key) != value) std::abort();
    }
  }

  // Take a section and key name from the input itself, so edits hit existing lines.
  const std::string_view section = bytes.substr(0, std::min<std::size_t>(size, 8));
  const std::string_view key = bytes.substr(std::min<std::size_t>(size, 8), 8);
  platform::ProfileDocument edited = document;
  edited.SetValue(section, key, "fuzz value");
  const platform::ProfileDocument reread = platform::ProfileDocument::Parse(edited.Serialize());
  const auto value = reread.Value(section, key);
  // The edited document keeps its index up to date: it answers as its bytes parsed anew.
  if (edited.Value(section, key) != value || edited.KeyNames(section) != reread.KeyNames(section) ||
      edited.SectionNames() != reread.SectionNames()) {
    std::abort();
  }
  // A name holding "=", "]", ";" or a line break cannot be found again; any that is
  // found must give exactly what was written.
  if (value && *value != "fuzz value") std::abort();

  // More keys in the same section and one in a new section, checked together
  // against the document read again.
  const std::string_view other_keys[] = {bytes.substr(std::min<std::size_t>(size, 16), 4), "k2", "k3"};
  for (const std::string_view other : other_keys) edited.SetValue(section, other, "v");
  edited.SetValue("fuzz section", key, "v");
  const platform::ProfileDocument again = platform::ProfileDocument::Parse(edited.Serialize());
  for (const std::string_view other : other_keys) {
    if (edited.Value(section, other) != again.Value(section, other)) std::abort();
  }
  if (edited.KeyNames(section) != again.KeyNames(section) || edited.SectionNames() != again.SectionNames() ||
      edited.Value("fuzz section", key) != again.Value("fuzz section", key)) {
    std::abort();
  }

  edited.DeleteKey(section, key);
  edited.DeleteSection(section);
  (void)platform::ProfileDocument::Parse(edited.Serialize());
  return 0;
}
