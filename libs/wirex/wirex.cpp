// libcurl behind the posting library's C interface.
#include "libs/wirex/wirex.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "libs/wirex/wirex_form.h"
#include "platform/base/fixed_text.h"

namespace {

constexpr long kConnectTimeoutSeconds = 15;
// The tests' copy of the library is compiled with a shorter whole-exchange
// limit so that its time-out rows need not wait a minute; nothing at run time
// changes it.
#ifdef WIREX_TEST_TOTAL_TIMEOUT_SECONDS
constexpr long kTotalTimeoutSeconds = WIREX_TEST_TOTAL_TIMEOUT_SECONDS;
#else
constexpr long kTotalTimeoutSeconds = 65;
#endif

constexpr char kResolving[] = "Resolving the server name.";
constexpr char kConnecting[] = "Connecting to the server.";
constexpr char kSending[] = "Sending the registration.";
constexpr char kWaiting[] = "Waiting for the server's reply.";
constexpr char kReceiving[] = "Receiving the server's reply.";
constexpr char kDone[] = "Registration sent.";
constexpr char kProbeQuery[] = "probe";

// At most 255 bytes, never ending inside a UTF-8 sequence (a host name may hold one).
std::string_view Fitted(std::string_view text) {
  return text.substr(0, platform::Utf8CutLength(text, WIREX_TEXT_CAPACITY - 1));
}

void CopyText(std::string_view text, char* buffer) {
  if (buffer == nullptr) return;
  const std::string_view fitted = Fitted(text);
  std::memcpy(buffer, fitted.data(), fitted.size());
  buffer[fitted.size()] = '\0';
}

long LeadingNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

struct Exchange {
  WirexStatusCallback callback = nullptr;
  const char* stage = nullptr;
  std::chrono::steady_clock::time_point last_report{};
  std::string status_line;  // the last status line seen: a redirect or 100 Continue may come first
  std::string first_reply_line;
  bool first_line_complete = false;

  void Report(const char* text) {
    stage = text;
    last_report = std::chrono::steady_clock::now();
    if (callback != nullptr) callback(text);
  }
};

// The callbacks below run inside libcurl's C frames, so they must not throw:
// the two texts get their whole capacity before the transfer and are only
// written within it.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) noexcept {
  auto* exchange = static_cast<Exchange*>(user);
  const std::size_t length = size * count;
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.substr(0, 5) == "HTTP/") {
    // "HTTP/1.1 200 OK" -> "200 OK"
    const std::size_t blank = line.find(' ');
    const std::string_view status =
        blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    exchange->status_line.assign(status.substr(0, WIREX_TEXT_CAPACITY - 1));
  }
  return length;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) noexcept {
  auto* exchange = static_cast<Exchange*>(user);
  const std::size_t length = size * count;
  for (std::size_t i = 0; i < length && !exchange->first_line_complete; ++i) {
    const char c = data[i];
    if (c == '\r' || c == '\n') {
      exchange->first_line_complete = true;
    } else if (exchange->first_reply_line.size() < WIREX_TEXT_CAPACITY - 1) {
      exchange->first_reply_line.push_back(c);
    }
  }
  return length;  // the rest of the body is read and dropped
}

int OnProgress(void* user, curl_off_t download_total, curl_off_t download_now,
               curl_off_t upload_total, curl_off_t upload_now) noexcept {
  auto* exchange = static_cast<Exchange*>(user);
  (void)download_total;
  const char* stage = exchange->stage;
  if (download_now > 0) {
    stage = kReceiving;
  } else if (upload_total > 0 && upload_now >= upload_total) {
    stage = kWaiting;
  } else if (upload_now > 0) {
    stage = kSending;
  }
  const auto now = std::chrono::steady_clock::now();
  if (stage != exchange->stage || now - exchange->last_report >= std::chrono::milliseconds(250)) {
    exchange->Report(stage);
  }
  return 0;
}

int OnSocketOpened(void* user, curl_socket_t, curlsocktype) noexcept {
  static_cast<Exchange*>(user)->Report(kConnecting);
  return CURL_SOCKOPT_OK;
}

// Called once the connection (and its TLS handshake) stands, just before the request goes out.
int OnRequestReady(void* user, char*, char*, int, int) noexcept {
  static_cast<Exchange*>(user)->Report(kSending);
  return CURL_PREREQFUNC_OK;
}

int32_t Fail(CURLcode code, Exchange& exchange, char* status_text, const std::string& detail) {
  // libcurl's message may quote the whole URL: the callback gets what fits the buffer too.
  const std::string text(Fitted(std::to_string(static_cast<int>(code)) + " " + detail));
  CopyText(text, status_text);
  exchange.Report(text.c_str());
  return static_cast<int32_t>(code);
}

// What a post and a probe share: the protocols, the certificate checks, the
// system's proxies, the time-outs and the callbacks that watch the exchange.
void ConfigureExchange(CURL* curl, const char* server_url, Exchange& exchange, char* error_buffer) {
  curl_easy_setopt(curl, CURLOPT_URL, server_url);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Wirex/1.0");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(kConnectTimeoutSeconds, kTotalTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // The library's built-in bundle path would otherwise win over these.
  if (const char* file_name = std::getenv("SSL_CERT_FILE"); file_name != nullptr && *file_name) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, file_name);
  }
  if (const char* directory = std::getenv("SSL_CERT_DIR"); directory != nullptr && *directory) {
    curl_easy_setopt(curl, CURLOPT_CAPATH, directory);
  }
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, OnSocketOpened);
  curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, OnRequestReady);
  curl_easy_setopt(curl, CURLOPT_PREREQDATA, &exchange);
}

int32_t Probe(const char* server_url, char* status_text, char* reply_text) {
  Exchange exchange;
  if (server_url == nullptr) return Fail(CURLE_BAD_FUNCTION_ARGUMENT, exchange, status_text, "Missing argument.");
  const std::string url =
      std::string(server_url) + (std::strchr(server_url, '?') == nullptr ? "?" : "&") + kProbeQuery;
  exchange.status_line.reserve(WIREX_TEXT_CAPACITY);
  exchange.first_reply_line.reserve(WIREX_TEXT_CAPACITY);
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                   curl_easy_cleanup);
  CURL* curl = handle.get();
  if (curl == nullptr) {
    return Fail(CURLE_FAILED_INIT, exchange, status_text, curl_easy_strerror(CURLE_FAILED_INIT));
  }
  char error_buffer[CURL_ERROR_SIZE] = {};
  ConfigureExchange(curl, url.c_str(), exchange, error_buffer);
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  const CURLcode result = curl_easy_perform(curl);
  if (result != CURLE_OK) {
    return Fail(result, exchange, status_text,
                error_buffer[0] != '\0' ? error_buffer : curl_easy_strerror(result));
  }
  CopyText(exchange.status_line, status_text);
  CopyText(exchange.first_reply_line, reply_text);
  return 0;
}

int32_t Transmit(const char* cgi_protocol_version, const char* stamp_path, const char* server_url,
                 WirexStatusCallback status_callback, char* status_text, char* reply_text) {
  Exchange exchange;
  exchange.callback = status_callback;
  if (cgi_protocol_version == nullptr || stamp_path == nullptr || server_url == nullptr) {
    return Fail(CURLE_BAD_FUNCTION_ARGUMENT, exchange, status_text, "Missing argument.");
  }
  std::ifstream file(stamp_path, std::ios::binary);
  std::string stamp((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) {
    return Fail(CURLE_FILE_COULDNT_READ_FILE, exchange, status_text,
                "The registration file cannot be read.");
  }

  const std::string body = wirex::EncodePostBody(cgi_protocol_version, stamp);
  exchange.status_line.reserve(WIREX_TEXT_CAPACITY);
  exchange.first_reply_line.reserve(WIREX_TEXT_CAPACITY);
  // Released on every way out, a failure to allocate included.
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                   curl_easy_cleanup);
  CURL* curl = handle.get();
  if (curl == nullptr) {
    return Fail(CURLE_FAILED_INIT, exchange, status_text, curl_easy_strerror(CURLE_FAILED_INIT));
  }
  char error_buffer[CURL_ERROR_SIZE] = {};
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list(
      curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"),
      curl_slist_free_all);
  curl_slist* headers = header_list.get();
  if (headers == nullptr || curl_slist_append(headers, "Expect:") == nullptr) {  // no 100-continue
    return Fail(CURLE_OUT_OF_MEMORY, exchange, status_text, curl_easy_strerror(CURLE_OUT_OF_MEMORY));
  }

  ConfigureExchange(curl, server_url, exchange, error_buffer);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

  exchange.Report(kResolving);
  const CURLcode result = curl_easy_perform(curl);
  if (result != CURLE_OK) {
    return Fail(result, exchange, status_text,
                error_buffer[0] != '\0' ? error_buffer : curl_easy_strerror(result));
  }
  CopyText(exchange.status_line, status_text);
  CopyText(exchange.first_reply_line, reply_text);
  // A refusal is the last text, so that a caller showing the last one shows why.
  std::string last = kDone;
  if (LeadingNumber(exchange.status_line) >= 400) {
    last = exchange.status_line;
  } else if (LeadingNumber(exchange.first_reply_line) >= 400) {
    last = exchange.first_reply_line;
  }
  last.resize(std::min<std::size_t>(last.size(), WIREX_TEXT_CAPACITY - 1));
  exchange.Report(last.c_str());
  return 0;
}

}  // namespace

extern "C" int32_t WirexProbe(const char* server_url, char* status_text, char* reply_text) {
  CopyText("", status_text);
  CopyText("", reply_text);
  try {
    return Probe(server_url, status_text, reply_text);
  } catch (...) {
    CopyText("2 Internal failure in the posting library.", status_text);
    return CURLE_FAILED_INIT;
  }
}

extern "C" int32_t WirexTransmit(const char* cgi_protocol_version, const char* stamp_path,
                                 const char* server_url, WirexStatusCallback status_callback,
                                 char* status_text, char* reply_text) {
  CopyText("", status_text);
  CopyText("", reply_text);
  try {
    return Transmit(cgi_protocol_version, stamp_path, server_url, status_callback, status_text,
                    reply_text);
  } catch (...) {
    CopyText("2 Internal failure in the posting library.", status_text);
    return CURLE_FAILED_INIT;
  }
}
