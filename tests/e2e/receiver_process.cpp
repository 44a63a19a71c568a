#include "tests/e2e/receiver_process.h"

#include <vector>

namespace e2e {

ReceiverProcess::ReceiverProcess(const std::string& database, const std::string& certificate,
                                 const std::string& key, int port, const std::vector<std::string>& options) {
  std::vector<std::string> arguments = {VEXA_RECEIVER_PATH, "--listen", "127.0.0.1:" + std::to_string(port),
                                        "--db", database};
  if (!certificate.empty()) {
    arguments.insert(arguments.end(), {"--cert", certificate, "--key", key});
  }
  arguments.insert(arguments.end(), options.begin(), options.end());
  process_ = std::make_unique<ChildProcess>(arguments);
  const std::optional<std::string> line = process_->ReadLine(std::chrono::seconds(10));
  if (!line) return;
  const std::size_t colon = line->rfind(':');
  if (line->rfind("listening on ", 0) == 0 && colon != std::string::npos) {
    port_ = std::stoi(line->substr(colon + 1));
  }
}

std::string ReceiverProcess::Url(const std::string& scheme, const std::string& host) const {
  return scheme + "://" + host + ":" + std::to_string(port_) + "/cgi-bin/ipreg.exe";
}

}  // namespace e2e
