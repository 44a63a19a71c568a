#include "server/receiver.h"

#include <httplib.h>

#include <cstdlib>

namespace receiver {
namespace {

const char* ReasonPhrase(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    default: return "Error";
  }
}

}  // namespace

Receiver::Receiver(RegistrationStore& store) : store_(store) {}
Receiver::~Receiver() = default;

bool Receiver::Bind(const ReceiverOptions& options, std::string& error) {
  const bool secure = !options.certificate_file.empty() || !options.key_file.empty();
  if (secure) {
    auto server = std::make_unique<httplib::SSLServer>(options.certificate_file.c_str(),
                                                       options.key_file.c_str());
    if (!server->is_valid()) {
      error = "cannot load the certificate or its key";
      return false;
    }
    server_ = std::move(server);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  httplib::Server& server = *server_;
  server.set_payload_max_length(kMaxBodyBytes);
  // A client that stalls cannot hold a worker for long.
  server.set_read_timeout(10, 0);
  server.set_write_timeout(10, 0);
  // The body is read here rather than by the library, whose own form parsing
  // refuses form posts above 8 KB.
  server.Post(kRegistrationPath, [this](const httplib::Request& request, httplib::Response& response,
                                        const httplib::ContentReader& content_reader) {
    CappedBody body;
    const bool complete =
        content_reader([&body](const char* data, std::size_t length) { return body.Add(data, length); });
    CheckResult result;
    if (!complete) {
      // The library itself stops reading a body announced above the cap; a body
      // sent in chunks is stopped here.
      const std::string length = request.get_header_value("Content-Length");
      const bool oversized =
          body.over_cap() || std::strtoull(length.c_str(), nullptr, 10) > kMaxBodyBytes;
      result.http_status = oversized ? 413 : 400;
      result.reply = oversized ? "413 registration too large" : "400 incomplete registration";
    } else {
      result = CheckRegistrationPost(request.get_header_value("Content-Type"), body.bytes());
    }
    if (result.accepted() && !store_.Store(result.registration)) {
      result.http_status = 500;
      result.reply = "500 registration could not be stored";
    }
    response.status = result.http_status;
    response.set_content(result.reply + "\r\n", "text/plain");
  });
  // Every refusal carries a first line that begins with its number.
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty()) {
      response.set_content(std::to_string(response.status) + " " +
                               ReasonPhrase(response.status) + "\r\n",
                           "text/plain");
    }
  });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    response.status = 500;
    response.set_content("500 internal error\r\n", "text/plain");
  });

  if (options.port == 0) {
    port_ = server.bind_to_any_port(options.host);
    if (port_ < 0) port_ = 0;
  } else if (server.bind_to_port(options.host, options.port)) {
    port_ = options.port;
  }
  if (port_ == 0) {
    error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
    return false;
  }
  return true;
}

void Receiver::Serve() { server_->listen_after_bind(); }

void Receiver::Stop() {
  if (server_) server_->stop();
}

}  // namespace receiver
