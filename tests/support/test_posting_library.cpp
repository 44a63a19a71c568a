// A posting library for the tests: it honours the posting library's contract,
// and its server URL says what it does instead of posting, so the channel can
// meet every answer and every misbehaviour a library named by the product's
// files might show. "test:" followed by items separated by ";":
//   result=N  status=TEXT  reply=TEXT   what the call returns (defaults 0, "200 OK", "0 registration
//   received") texts=A|B|C   status texts handed to the callback in turn; "~" stands for a call without text
//   pace=MS       a pause after each status text
//   record=FILE   appends the stamp file's path, a line break and its bytes to FILE
//   abort | segv | hang | exit | throw | garbage
//                 after the texts: abort(), a segmentation fault, sleep forever, exit(0) without
//                 returning, an exception, or noise written into descriptor 3
// Any other URL takes the items from the environment variable VEXA_TEST_POSTING
// when it is set, and gives result 43 when it is not.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "libs/wirex/wirex.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

void Copy(const std::string& text, char* buffer) {
  if (buffer == nullptr) return;
  std::strncpy(buffer, text.c_str(), WIREX_TEXT_CAPACITY - 1);
  buffer[WIREX_TEXT_CAPACITY - 1] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t WirexTransmit(const char* cgi_protocol_version,
                                                                        const char* stamp_path,
                                                                        const char* server_url,
                                                                        WirexStatusCallback status_callback,
                                                                        char* status_text, char* reply_text) {
  (void)cgi_protocol_version;
  Copy("", status_text);
  Copy("", reply_text);
  std::string url = server_url != nullptr ? server_url : "";
  std::string instructions;
  if (url.rfind("test:", 0) == 0) {
    instructions = url.substr(5);
  } else if (const char* given = std::getenv("VEXA_TEST_POSTING"); given != nullptr) {
    // A library that misbehaves whatever server the product names.
    instructions = given;
  } else {
    return 43;
  }
  int32_t result = 0;
  std::string status = "200 OK";
  std::string reply = "0 registration received";
  std::vector<std::string> texts;
  int pace = 0;
  std::string misbehaviour;
  for (const std::string& item : Split(instructions, ';')) {
    const std::size_t equals = item.find('=');
    const std::string key = item.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
    if (key == "result") result = std::atoi(value.c_str());
    if (key == "status") status = value;
    if (key == "reply") reply = value;
    if (key == "texts") texts = Split(value, '|');
    if (key == "pace") pace = std::atoi(value.c_str());
    if (key == "record") {
      std::ifstream stamp(stamp_path, std::ios::binary);
      std::ofstream(value, std::ios::binary | std::ios::app)
          << stamp_path << "\n"
          << std::string(std::istreambuf_iterator<char>(stamp), std::istreambuf_iterator<char>());
    }
    if (key == "abort" || key == "segv" || key == "hang" || key == "exit" || key == "throw" ||
        key == "garbage") {
      misbehaviour = key;
    }
  }
  for (const std::string& text : texts) {
    if (status_callback != nullptr) status_callback(text == "~" ? nullptr : text.c_str());
    if (pace > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pace));
  }
  if (misbehaviour == "abort") std::abort();
  if (misbehaviour == "segv")
    std::raise(SIGSEGV);  // a crash, without undefined behaviour the sanitizers would catch first
  if (misbehaviour == "hang") {
    while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  if (misbehaviour == "exit") std::exit(0);
  if (misbehaviour == "throw") throw std::runtime_error("inside the library");
  if (misbehaviour == "garbage") {
    static const char kNoise[] = "S999:\x01\x02 not a record";
    (void)!::write(3, kNoise, sizeof kNoise - 1);
  }
  Copy(status, status_text);
  Copy(reply, reply_text);
  return result;
}
