// vexa_settings_doc: prints docs/product-settings.md, the settings reference
// as a Markdown page, to standard output or into the file it is given.
#include <cstdio>
#include <fstream>

#include "maker/settings_doc.h"

int main(int argc, char** argv) {
  const std::string page = maker::SettingsReferenceMarkdown();
  if (argc < 2) {
    std::fwrite(page.data(), 1, page.size(), stdout);
    return 0;
  }
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << page;
  file.close();
  if (!file) {
    std::fprintf(stderr, "vexa_settings_doc: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
