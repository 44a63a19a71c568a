// A process of its own for the write-back tests: it writes one profile value and
// ends as it is told, without a flush, so that a test can see what reached the file.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/profile/private_profile.h"

namespace {

// Made before the first write, so its destructor runs after the exit flush.
struct LateWriter {
  std::string file;
  ~LateWriter() {
    if (!file.empty()) platform::WritePrivateProfileStringA("s", "late", "1", file.c_str());
  }
};
LateWriter late_writer;

}  // namespace

// profile_writer FILE SECTION KEY VALUE exit|return|late
int main(int argc, char** argv) {
  if (argc != 6) return 2;
  const std::string_view end = argv[5];
  if (end == "late") late_writer.file = argv[1];
  if (!platform::WritePrivateProfileStringA(argv[2], argv[3], argv[4], argv[1])) return 3;
  if (end == "exit") std::exit(0);
  return end == "return" || end == "late" ? 0 : 4;
}
