// The posting helper: the program starts it for one call of the Internet
// posting library, so that a crash, an abort or a hang inside that library ends
// this process and not the program. It reads the call's arguments from the
// program, loads the library by its full path, calls WirexTransmit, and passes
// on each status text and, at the end, the result and the two texts.
//
// It ends when the program ends, however the program ends (SIGKILL included),
// so that a registration never goes out after the wizard that sent it is gone.
//
// Exit status: 0 after the outcome was sent; 2 for a request it cannot read,
// 3 for a library it cannot load or without the entry, 4 when the program no
// longer listens, 5 when the program had ended before the helper started.
// A crash or a hang is the program's to notice.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libs/wirex/wirex.h"
#include "platform/library/library.h"
#include "platform/process/helper_process.h"
#include "transmit/posting/posting_protocol.h"

namespace {

using WirexTransmitProc = std::int32_t (*)(const char*, const char*, const char*, WirexStatusCallback, char*,
                                           char*);

constexpr std::size_t kRequestLimit = 8192;

void Send(const std::string& record) {
  // Without the program there is nobody to report to.
  if (!platform::WriteToProgram(record)) std::_Exit(4);
}

void PassOnStatus(const char* text) { Send(transmit::EncodePostingStatus(text)); }

}  // namespace

int main() {
  if (!platform::EndWithProgram()) return 5;
  platform::ForbidCoreFiles();
  std::string bytes;
  if (!platform::ReadFromProgram(bytes, kRequestLimit)) return 2;
  const std::optional<transmit::PostingRequest> request = transmit::DecodePostingRequest(bytes);
  if (!request) return 2;

  platform::HMODULE library = platform::LoadLibraryA(request->library_file.c_str());
  if (library == nullptr) return 3;
  const auto entry = reinterpret_cast<WirexTransmitProc>(platform::GetProcAddress(library, "WirexTransmit"));
  if (entry == nullptr) return 3;

  char status_text[WIREX_TEXT_CAPACITY] = {};
  char reply_text[WIREX_TEXT_CAPACITY] = {};
  const std::int32_t result = entry(request->cgi_protocol_version.c_str(), request->stamp_path.c_str(),
                                    request->server_url.c_str(), PassOnStatus, status_text, reply_text);
  status_text[WIREX_TEXT_CAPACITY - 1] = '\0';
  reply_text[WIREX_TEXT_CAPACITY - 1] = '\0';
  Send(transmit::EncodePostingOutcome(result, status_text, reply_text));
  // Past the library's own clean-up, which could still fail after the outcome is out.
  std::_Exit(0);
}
