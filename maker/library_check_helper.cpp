// vexa_library_check: the program starts it to try a library a product names,
// so that a library that crashes or hangs while it loads ends this process and
// not the checker. It reads the request (library, exports, probe URL), loads
// the library as the program loads it, says which exports it has and, when
// asked, calls WirexProbe and passes on what the library answered. Exit
// status 0 after answering; 2 for a request it cannot read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/wirex/wirex.h"
#include "maker/library_check.h"
#include "platform/library/library.h"
#include "platform/process/helper_process.h"

namespace {

using WirexProbeProc = std::int32_t (*)(const char*, char*, char*);
constexpr std::size_t kRequestLimit = 64 * 1024;

void Answer(const std::vector<std::pair<std::string, std::string>>& fields) {
  if (!platform::WriteToProgram(maker::EncodeFields(fields))) std::_Exit(4);
}

}  // namespace

int main() {
  platform::ForbidCoreFiles();
  std::string bytes;
  if (!platform::ReadFromProgram(bytes, kRequestLimit)) return 2;
  const auto request = maker::DecodeFields(bytes);
  if (!request || request->empty() || request->front().first != "library") return 2;

  platform::HMODULE library = platform::LoadLibraryA(request->front().second.c_str());
  if (library == nullptr) {
    Answer({{"refused", platform::LastLoadError()}});
    std::_Exit(0);
  }
  Answer({{"loaded", ""}});
  for (const auto& [tag, value] : *request) {
    if (tag == "export") {
      Answer({{platform::GetProcAddress(library, value.c_str()) != nullptr ? "found" : "missing", value}});
    } else if (tag == "probe") {
      const auto probe = reinterpret_cast<WirexProbeProc>(platform::GetProcAddress(library, maker::kProbeExport));
      if (probe == nullptr) {
        Answer({{"noprobe", ""}});
        continue;
      }
      Answer({{"probing", value}});
      char status_text[WIREX_TEXT_CAPACITY] = {};
      char reply_text[WIREX_TEXT_CAPACITY] = {};
      const std::int32_t result = probe(value.c_str(), status_text, reply_text);
      status_text[WIREX_TEXT_CAPACITY - 1] = '\0';
      reply_text[WIREX_TEXT_CAPACITY - 1] = '\0';
      Answer({{"result", std::to_string(result)}, {"status", status_text}, {"reply", reply_text}});
    }
  }
  // Past the library's own clean-up, which could still fail after the answer is out.
  std::_Exit(0);
}
