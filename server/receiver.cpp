#include "server/receiver.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <chrono>
#include <list>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/ascii_case.h"
#include "server/group_commit.h"

namespace receiver {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// After an answer that closes the connection, what the client still sends is
// read and dropped for this long (or up to this much), so that the close does
// not reset the connection before the client has read the answer.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr std::size_t kLingerBytes = 4 * 1024 * 1024;

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    default: return "Error";
  }
}

// The answer's first line alone for a refusal without a reason of its own.
std::string StatusReply(int status) { return std::to_string(status) + " " + ReasonPhrase(status); }

std::int64_t Now() { return Clock::now().time_since_epoch().count(); }

}  // namespace

// A connection as the connection table sees it, whatever its stream.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  virtual ~Connection() = default;
  // From any thread: closes the socket on the connection's own strand.
  virtual void Close() = 0;
  // When it began to wait for its current request; 0 while it is busy with one
  // (storing it or answering).
  std::atomic<std::int64_t> waiting_since{0};
  bool in_table = false;  // guarded by the table's mutex
  std::list<std::weak_ptr<Connection>>::iterator place;
};

class Receiver::Impl {
 public:
  explicit Impl(RegistrationStore& store) : commit_(std::make_unique<GroupCommit>(store)) {}
  ~Impl() {
    // The writer's last answers are posted to the (stopped) context before it goes.
    commit_.reset();
  }

  bool Bind(const ReceiverOptions& options, std::string& error);
  void Serve();
  void Stop();
  int port() const { return port_; }

  // The connection table: every open connection, to cap them and to close them at the stop.
  void Add(const std::shared_ptr<Connection>& connection);
  void Remove(Connection& connection);

  GroupCommit& commit() { return *commit_; }
  net::io_context& context() { return context_; }
  ssl::context* tls() { return tls_ ? &*tls_ : nullptr; }
  std::chrono::seconds timeout() const { return timeout_; }
  bool stopping() const { return stopping_; }

 private:
  void Accept();
  template <class Session>
  void Start(tcp::socket socket);

  std::mutex table_mutex_;
  std::list<std::weak_ptr<Connection>> table_;
  std::size_t max_connections_ = 1024;
  std::chrono::seconds timeout_{10};
  unsigned threads_ = 2;
  std::atomic<bool> stopping_{false};
  net::io_context context_;
  std::optional<net::executor_work_guard<net::io_context::executor_type>> work_;
  std::optional<ssl::context> tls_;
  tcp::acceptor acceptor_{context_};
  net::steady_timer accept_retry_{context_};
  int port_ = 0;
  std::unique_ptr<GroupCommit> commit_;
};

namespace {

// One client connection over plain TCP or TLS; requests are read one after
// the other, each answered before the next is read.
template <bool kTls>
class Session final : public Connection {
 public:
  using Stream = std::conditional_t<kTls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

  Session(tcp::socket socket, Receiver::Impl& server)
      : server_(server), stream_(MakeStream(std::move(socket), server)) {}

  void Start() {
    waiting_since = Now();
    if constexpr (kTls) {
      Lowest().expires_after(server_.timeout());
      stream_.async_handshake(ssl::stream_base::server,
                              [self = Self()](beast::error_code error) { self->OnHandshake(error); });
    } else {
      ReadHeader();
    }
  }

  void Close() override {
    net::post(stream_.get_executor(), [self = Self()] { self->Lowest().close(); });
  }

 private:
  static Stream MakeStream(tcp::socket socket, Receiver::Impl& server) {
    if constexpr (kTls) {
      return Stream(std::move(socket), *server.tls());
    } else {
      return Stream(std::move(socket));
    }
  }

  std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }
  beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }

  void OnHandshake(beast::error_code error) {
    if (error) return End();
    ReadHeader();
  }

  void ReadHeader() {
    // Marked before the stop is looked at: a stop either sees the mark and
    // closes the connection, or is seen here.
    waiting_since = Now();
    if (server_.stopping()) return End();
    parser_.emplace();
    parser_->header_limit(kMaxHeaderBytes);
    parser_->body_limit(kMaxBodyBytes);
    // One deadline for the whole request, headers and body: a client that
    // sends a byte now and then gains nothing by it.
    Lowest().expires_after(server_.timeout());
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = Self()](beast::error_code error, std::size_t) { self->OnHeader(error); });
  }

  void OnHeader(beast::error_code error) {
    if (error) return OnReadError(error);
    const auto expect = parser_->get()[http::field::expect];
    if (platform::CompareIgnoringCase(std::string_view(expect.data(), expect.size()), "100-continue") == 0) {
      interim_ = "HTTP/1.1 100 Continue\r\n\r\n";
      net::async_write(stream_, net::buffer(interim_), [self = Self()](beast::error_code error, std::size_t) {
        if (error) return self->End();
        self->ReadBody();
      });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = Self()](beast::error_code error, std::size_t) { self->OnBody(error); });
  }

  void OnReadError(beast::error_code error) {
    if (error == http::error::body_limit) return Answer(413, "413 registration too large", true);
    if (error == http::error::header_limit) return Answer(431, StatusReply(431), true);
    // Past the deadline the stream has closed the socket already. The end of
    // the stream, a reset or a stop leave no one to answer either.
    const bool malformed = error.category() == http::make_error_code(http::error::bad_target).category() &&
                           error != http::error::end_of_stream && error != http::error::partial_message;
    if (!malformed) return End();
    Answer(400, StatusReply(400), true);  // not HTTP
  }

  void OnBody(beast::error_code error) {
    if (error) return OnReadError(error);
    waiting_since = 0;
    Lowest().expires_never();
    const auto& request = parser_->get();
    const bool keep_alive = request.keep_alive();
    head_ = request.method() == http::verb::head;
    const std::string_view method(request.method_string().data(), request.method_string().size());
    const std::string_view target(request.target().data(), request.target().size());
    switch (RouteOf(method, target)) {
      case Route::kNotFound: return Answer(404, StatusReply(404), !keep_alive);
      case Route::kProbe: return Answer(200, kProbeReply, !keep_alive);
      case Route::kMethodNotAllowed: return Answer(405, StatusReply(405), !keep_alive, "Allow: GET, POST\r\n");
      case Route::kRegistration: break;
    }

    const auto content_type = request[http::field::content_type];
    CheckResult result = CheckRegistrationPost(std::string_view(content_type.data(), content_type.size()), request.body());
    if (!result.accepted()) return Answer(result.http_status, result.reply, !keep_alive);
    // Answered once the transaction holding it is durable. The work guard keeps
    // the threads serving until then, even through a stop.
    server_.commit().Submit(
        std::move(result.registration),
        [self = Self(), keep_alive, work = net::make_work_guard(server_.context())](StoreOutcome outcome) {
          net::post(self->stream_.get_executor(), [self, keep_alive, outcome] {
            if (outcome.kind == StoreOutcome::Kind::kFailed) {
              self->Answer(500, "500 registration could not be stored", !keep_alive);
            } else {
              self->Answer(200, "0 registration received", !keep_alive);
            }
          });
        });
  }

  // The whole answer leaves in one write: status line, headers and body.
  void Answer(int status, std::string_view reply, bool close, std::string_view extra_headers = {}) {
    waiting_since = 0;
    close_ = close || server_.stopping();
    const std::string body = std::string(reply) + "\r\n";
    response_ = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status) +
                "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    response_ += close_ ? "Connection: close\r\n" : "";
    response_ += extra_headers;
    response_ += "\r\n";
    if (!head_) response_ += body;
    Lowest().expires_after(server_.timeout());
    net::async_write(stream_, net::buffer(response_), [self = Self()](beast::error_code error, std::size_t) {
      if (error) return self->End();
      if (self->close_) return self->Shutdown();
      self->head_ = false;
      self->ReadHeader();
    });
  }

  void Shutdown() {
    Lowest().expires_after(kLingerTime);
    if constexpr (kTls) {
      stream_.async_shutdown([self = Self()](beast::error_code) { self->End(); });
    } else {
      beast::error_code ignored;
      Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
      Linger();
    }
  }

  // Reads what the client still sends until it closes, the time is up or enough was dropped.
  void Linger() {
    if (lingered_ >= kLingerBytes) return End();
    buffer_.clear();
    Lowest().async_read_some(buffer_.prepare(64 * 1024), [self = Self()](beast::error_code error, std::size_t read) {
      if (error) return self->End();
      self->lingered_ += read;
      self->Linger();
    });
  }

  void End() {
    waiting_since = 0;
    beast::error_code ignored;
    Lowest().socket().close(ignored);
  }

 public:
  ~Session() override { server_.Remove(*this); }

 private:
  Receiver::Impl& server_;
  Stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string interim_;
  std::string response_;
  bool close_ = false;
  bool head_ = false;
  std::size_t lingered_ = 0;
};

}  // namespace

void Receiver::Impl::Add(const std::shared_ptr<Connection>& connection) {
  std::shared_ptr<Connection> evicted;
  {
    std::lock_guard lock(table_mutex_);
    if (table_.size() >= max_connections_) {
      // Room for the newcomer: the connection that has waited longest for its
      // request goes. One busy storing or answering a request is left alone.
      std::int64_t oldest = 0;
      for (auto it = table_.begin(); it != table_.end(); ++it) {
        std::shared_ptr<Connection> candidate = it->lock();
        if (!candidate) continue;
        const std::int64_t since = candidate->waiting_since.load();
        if (since != 0 && (oldest == 0 || since < oldest)) {
          oldest = since;
          evicted = std::move(candidate);
        }
      }
      if (evicted) {
        table_.erase(evicted->place);
        evicted->in_table = false;
      }
    }
    connection->place = table_.insert(table_.end(), connection);
    connection->in_table = true;
  }
  if (evicted) evicted->Close();
}

void Receiver::Impl::Remove(Connection& connection) {
  std::lock_guard lock(table_mutex_);
  if (connection.in_table) {
    table_.erase(connection.place);
    connection.in_table = false;
  }
}

bool Receiver::Impl::Bind(const ReceiverOptions& options, std::string& error) {
  timeout_ = std::chrono::seconds(std::max(1, options.request_timeout_seconds));
  max_connections_ = std::max<std::size_t>(1, options.max_connections);
  threads_ = options.threads != 0 ? options.threads : std::max(2u, std::thread::hardware_concurrency());
  if (!options.certificate_file.empty() || !options.key_file.empty()) {
    tls_.emplace(ssl::context::tls_server);
    beast::error_code failed;
    tls_->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                          ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use,
                      failed);
    tls_->use_certificate_chain_file(options.certificate_file, failed);
    if (!failed) tls_->use_private_key_file(options.key_file, ssl::context::pem, failed);
    if (failed) {
      error = "cannot load the certificate or its key";
      return false;
    }
  }
  beast::error_code failed;
  tcp::resolver resolver(context_);
  const auto endpoints = resolver.resolve(options.host, std::to_string(options.port),
                                          tcp::resolver::passive | tcp::resolver::numeric_service, failed);
  const std::string where = options.host + ":" + std::to_string(options.port);
  if (failed || endpoints.empty()) {
    error = "cannot listen on " + where + ": " + (failed ? failed.message() : "no such address");
    return false;
  }
  const tcp::endpoint endpoint = endpoints.begin()->endpoint();
  acceptor_.open(endpoint.protocol(), failed);
  if (!failed) acceptor_.set_option(net::socket_base::reuse_address(true), failed);
  // As the receiver always has (cpp-httplib set it): a receiver started again
  // on its port binds beside the connections that linger there.
  using ReusePort = net::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;
  if (!failed) acceptor_.set_option(ReusePort(true), failed);
  if (!failed) acceptor_.bind(endpoint, failed);
  if (!failed) acceptor_.listen(net::socket_base::max_listen_connections, failed);
  if (failed) {
    error = "cannot listen on " + where + ": " + failed.message();
    return false;
  }
  port_ = acceptor_.local_endpoint().port();
  return true;
}

template <class Session>
void Receiver::Impl::Start(tcp::socket socket) {
  beast::error_code ignored;
  // Answers go out at once rather than wait for the client's acknowledgement.
  socket.set_option(tcp::no_delay(true), ignored);
  auto session = std::make_shared<Session>(std::move(socket), *this);
  Add(session);
  session->Start();
}

void Receiver::Impl::Accept() {
  acceptor_.async_accept(net::make_strand(context_), [this](beast::error_code error, tcp::socket socket) {
    if (error == net::error::operation_aborted || !acceptor_.is_open()) return;
    if (error) {
      // Out of descriptors, say: make room and try again shortly rather than spin.
      accept_retry_.expires_after(std::chrono::milliseconds(50));
      accept_retry_.async_wait([this](beast::error_code wait_error) {
        if (!wait_error) Accept();
      });
      return;
    }
    if (tls_) {
      Start<Session<true>>(std::move(socket));
    } else {
      Start<Session<false>>(std::move(socket));
    }
    Accept();
  });
}

void Receiver::Impl::Serve() {
  work_.emplace(context_.get_executor());
  net::post(context_, [this] { Accept(); });
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < threads_; ++i) threads.emplace_back([this] { context_.run(); });
  context_.run();
  for (std::thread& thread : threads) thread.join();
}

void Receiver::Impl::Stop() {
  net::post(context_, [this] {
    if (stopping_.exchange(true)) return;
    beast::error_code ignored;
    acceptor_.close(ignored);
    accept_retry_.cancel();
    std::vector<std::shared_ptr<Connection>> waiting;
    {
      std::lock_guard lock(table_mutex_);
      for (const auto& entry : table_) {
        if (auto connection = entry.lock(); connection && connection->waiting_since.load() != 0) {
          waiting.push_back(std::move(connection));
        }
      }
    }
    for (const auto& connection : waiting) connection->Close();
    // Busy connections finish their answer, then close (stopping() is set).
    work_.reset();
  });
}

Receiver::Receiver(RegistrationStore& store) : impl_(std::make_unique<Impl>(store)) {}
Receiver::~Receiver() = default;
bool Receiver::Bind(const ReceiverOptions& options, std::string& error) { return impl_->Bind(options, error); }
int Receiver::port() const { return impl_->port(); }
void Receiver::Serve() { impl_->Serve(); }
void Receiver::Stop() { impl_->Stop(); }

}  // namespace receiver
