// The posting library against the real receiver over HTTP and HTTPS, and
// against servers that fail in each way a network can.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <stdexcept>
#include <vector>

#include "libs/wirex/wirex.h"
#include "platform/library/library.h"
#include "server/registration_store.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/fake_http_server.h"
#include "tests/e2e/receiver_process.h"
#include "transmit/posting_call.h"
#include "transmit/transmission_libraries.h"

namespace {

using e2e::ScopedEnvironment;

std::vector<std::string> status_texts;

// Gathers every text the library passes to the status callback. It is a global because the
// callback is a plain function pointer with no context argument, and SetUp clears it so that
// back() refers to the current test.
void RecordStatus(const char* text) {
  // A null text is recorded as an empty string, so a null report still leaves an entry.
  const std::string value = text != nullptr ? text : "";
  // Consecutive repeats collapse into one entry. For example, "Connecting", "Connecting",
  // "Sending" is stored as two entries, so tests see each stage once however often the library
  // repeats it.
  if (status_texts.empty() || status_texts.back() != value) status_texts.push_back(value);
}

struct Outcome {
  // -1 stays only if the outcome is never filled in; Post always overwrites it with the library's
  // result.
  int32_t result = -1;
  std::string status;
  std::string reply;
};

// Certificates are made once for the whole suite. Each test loads the library afresh, looks up its
// entry point and writes its own stamp file into a private temporary directory.
class WirexTest : public testing::Test {
 protected:
  // The three openssl runs must stay in this order, because the server certificate is signed with
  // the authority's key made first. All keys are unencrypted (-nodes) so the receiver can load
  // them without a passphrase.
  static void SetUpTestSuite() {
    certificates_ = new e2e::TempDir();
    const auto file = [](const char* name) { return certificates_->File(name); };
    // A private certificate authority, a server certificate it signs for
    // localhost, and a self-signed certificate nobody trusts.
    ASSERT_EQ(e2e::Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:P-256", "-nodes", "-days", "2", "-subj", "/CN=Vexa Test CA",
                        "-keyout", file("ca.key"), "-out", file("ca.pem")}), 0);
    ASSERT_EQ(e2e::Run({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                        "-nodes", "-subj", "/CN=localhost", "-keyout", file("server.key"), "-out",
                        file("server.csr")}), 0);
    // The signed certificate gets a DNS name for localhost and no IP entry, which is what makes
    // HostNameMustMatchTheCertificate fail on 127.0.0.1.
    e2e::WriteBytes(file("san.ext"), "subjectAltName=DNS:localhost\n");
    // -CAcreateserial writes a serial file beside ca.pem in the same temporary directory.
    ASSERT_EQ(e2e::Run({"openssl", "x509", "-req", "-in", file("server.csr"), "-CA", file("ca.pem"),
                        "-CAkey", file("ca.key"), "-CAcreateserial", "-days", "2", "-extfile",
                        file("san.ext"), "-out", file("server.pem")}), 0);
    ASSERT_EQ(e2e::Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:P-256", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                        "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout",
                        file("untrusted.key"), "-out", file("untrusted.pem")}), 0);
  }
  static void TearDownTestSuite() {
    // Deleting the TempDir removes every certificate file; the pointer is reset so a later suite
    // setup starts clean.
    delete certificates_;
    certificates_ = nullptr;
  }

  void SetUp() override {
    status_texts.clear();
    // Found through the loader's ".dll" rule, as the program finds it.
    module_ = platform::LoadLibraryA((std::string(WIREX_LIBRARY_DIR) + "/Wirex.dll").c_str());
    ASSERT_NE(module_, nullptr);
    transmit_ = transmit::FindWirexTransmit(module_);
    ASSERT_NE(transmit_, nullptr);
    // The stored stamp is later compared with stamp_ byte for byte, so the file and the member
    // must hold the same content.
    stamp_path_ = temp_.File("REG1234.tmp");
    stamp_ = e2e::SampleStamp(2048);
    e2e::WriteBytes(stamp_path_, stamp_);
  }
  void TearDown() override { platform::FreeLibrary(module_); }

  // The tests' copy of the library, whose whole exchange ends after 2 seconds.
  void UseQuickLibrary() {
    // The old module is freed first, and transmit_ must be looked up again because the previous
    // pointer belonged to the freed module.
    platform::FreeLibrary(module_);
    module_ = platform::LoadLibraryA(VEXA_QUICK_WIREX_LIBRARY);
    ASSERT_NE(module_, nullptr);
    transmit_ = transmit::FindWirexTransmit(module_);
    ASSERT_NE(transmit_, nullptr);
  }

  Outcome Post(const std::string& url, const std::string& stamp_path) {
    Outcome outcome;
    char status[WIREX_TEXT_CAPACITY];
    char reply[WIREX_TEXT_CAPACITY];
    // Both buffers are filled with 'x' beforehand, so text the library leaves unwritten is not
    // mistaken for an empty answer.
    std::memset(status, 'x', sizeof status);
    std::memset(reply, 'x', sizeof reply);
    // The version is fixed at "1.0"; PostOverHttpArrivesByteForByte checks that the receiver
    // stored exactly this.
    outcome.result = transmit::CallWirexTransmit(transmit_, "1.0", stamp_path.c_str(), url.c_str(),
                                                 RecordStatus, status, reply);
    outcome.status = status;
    outcome.reply = reply;
    return outcome;
  }
  Outcome Post(const std::string& url) { return Post(url, stamp_path_); }

  // Opens the database fresh on every call and returns an empty list if opening fails; the error
  // text is not used.
  std::vector<receiver::StoredRegistration> Stored() {
    std::string error;
    auto store = receiver::RegistrationStore::Open(database_, error);
    return store ? store->List() : std::vector<receiver::StoredRegistration>{};
  }

  static std::string Certificate(const char* name) { return certificates_->File(name); }

  // This is shared by every test in the suite. It is created by new in SetUpTestSuite and owned
  // until TearDownTestSuite.
  static inline e2e::TempDir* certificates_ = nullptr;
  e2e::NoProxy no_proxy_;
  e2e::TempDir temp_;
  // It is initialised after temp_ because it is declared after it, so the temporary directory
  // already exists when its path is taken.
  std::string database_ = temp_.File("registrations.db");
  platform::HMODULE module_ = nullptr;
  transmit::WirexTransmitProc transmit_ = nullptr;
  std::string stamp_path_;
  std::string stamp_;
};

TEST_F(WirexTest, PostOverHttpArrivesByteForByte) {
  e2e::ReceiverProcess server(database_);
  ASSERT_NE(server.port(), 0);

  const Outcome outcome = Post(server.Url());

  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.status, "200 OK");
  EXPECT_EQ(outcome.reply, "0 registration received");
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].stamp, stamp_);
  EXPECT_EQ(stored[0].version, "1.0");
  ASSERT_GE(stored[0].entries.size(), 3u);
  EXPECT_EQ(stored[0].entries[0].key, "Run Count");
  // A non-ASCII value must keep its exact bytes through the post and the store.
  EXPECT_EQ(stored[0].entries[2].value, "Ren\xC3\xA9");
  // Every stage was reported, in order, ending with the success text.
  const std::vector<std::string> stages = {"Resolving the server name.", "Connecting to the server.",
                                           "Sending the registration.", "Registration sent."};
  // The search resumes from the last match, so the stages must appear in this order, although
  // other texts may lie between them. Once one stage is missing, every later search also starts at
  // end() and fails.
  auto position = status_texts.begin();
  for (const std::string& stage : stages) {
    position = std::find(position, status_texts.end(), stage);
    EXPECT_NE(position, status_texts.end()) << stage;
  }
  EXPECT_EQ(status_texts.back(), "Registration sent.");
}

TEST_F(WirexTest, PostOverHttpsArrivesByteForByte) {
  e2e::ReceiverProcess server(database_, Certificate("server.pem"), Certificate("server.key"));
  ASSERT_NE(server.port(), 0);
  // Points the TLS stack at the private authority; ScopedEnvironment restores the variable when
  // the test ends.
  ScopedEnvironment trust("SSL_CERT_FILE", Certificate("ca.pem"));

  // The host is localhost so that it matches the certificate's DNS name.
  const Outcome outcome = Post(server.Url("https", "localhost"));

  EXPECT_EQ(outcome.result, 0) << outcome.status;
  EXPECT_EQ(outcome.status, "200 OK");
  EXPECT_EQ(outcome.reply, "0 registration received");
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].stamp, stamp_);
}

// The product checker's --online question, answered by the real receiver over
// HTTP and HTTPS: "0 receiver ready", and nothing stored.
TEST_F(WirexTest, ProbeIsAnsweredByTheReceiverAndStoresNothing) {
  using Probe = int32_t (*)(const char*, char*, char*);
  // The probe takes a URL, a status buffer and a reply buffer; it has no stamp and no callback.
  const auto probe = reinterpret_cast<Probe>(platform::GetProcAddress(module_, "WirexProbe"));
  ASSERT_NE(probe, nullptr);
  ScopedEnvironment trust("SSL_CERT_FILE", Certificate("ca.pem"));
  for (const bool https : {false, true}) {
    SCOPED_TRACE(https ? "HTTPS" : "HTTP");
    // Empty certificate and key paths start the receiver without TLS.
    e2e::ReceiverProcess server(database_, https ? Certificate("server.pem") : "",
                                https ? Certificate("server.key") : "");
    ASSERT_NE(server.port(), 0);
    char status[WIREX_TEXT_CAPACITY];
    char reply[WIREX_TEXT_CAPACITY];
    EXPECT_EQ(probe(server.Url(https ? "https" : "http", https ? "localhost" : "127.0.0.1").c_str(), status, reply), 0)
        << status;
    EXPECT_STREQ(status, "200 OK");
    EXPECT_STREQ(reply, "0 receiver ready");
    EXPECT_TRUE(Stored().empty());
  }
}

TEST_F(WirexTest, UntrustedCertificateIsRefused) {
  e2e::ReceiverProcess server(database_, Certificate("untrusted.pem"), Certificate("untrusted.key"));
  ASSERT_NE(server.port(), 0);
  ScopedEnvironment trust("SSL_CERT_FILE", Certificate("ca.pem"));

  const Outcome outcome = Post(server.Url("https", "localhost"));

  // The result is the libcurl code itself; the status holds the code, a space and the message.
  EXPECT_EQ(outcome.result, 60);  // peer certificate cannot be authenticated
  // rfind(prefix, 0) == 0 is a starts-with test.
  EXPECT_EQ(outcome.status.rfind("60 ", 0), 0u) << outcome.status;
  EXPECT_EQ(outcome.reply, "");
  EXPECT_TRUE(Stored().empty());
  // On failure the last callback text is the same failure status the caller receives.
  EXPECT_EQ(status_texts.back(), outcome.status);
}

TEST_F(WirexTest, HostNameMustMatchTheCertificate) {
  e2e::ReceiverProcess server(database_, Certificate("server.pem"), Certificate("server.key"));
  ASSERT_NE(server.port(), 0);
  ScopedEnvironment trust("SSL_CERT_FILE", Certificate("ca.pem"));
  // The certificate names localhost only; 127.0.0.1 is the same server under
  // a name it does not carry.
  const Outcome outcome = Post(server.Url("https", "127.0.0.1"));
  EXPECT_EQ(outcome.result, 60);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(WirexTest, RefusedRegistrationGivesTheServersAnswer) {
  e2e::ReceiverProcess server(database_);
  ASSERT_NE(server.port(), 0);
  // Overwrites the stamp with one lacking User Identification, so the receiver rejects it.
  e2e::WriteBytes(stamp_path_, "[STAMP]\r\nRun Count=1\r\n");

  const Outcome outcome = Post(server.Url());

  // The result stays 0 because the HTTP exchange itself completed; the refusal shows only in the
  // status and reply.
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.status, "400 Bad Request");
  EXPECT_EQ(outcome.reply, "400 missing User Identification");
  EXPECT_TRUE(Stored().empty());
  // The last text says why, not that the registration was sent.
  ASSERT_FALSE(status_texts.empty());
  EXPECT_EQ(status_texts.back(), "400 Bad Request");
}

TEST_F(WirexTest, UnknownPathGives404) {
  e2e::ReceiverProcess server(database_);
  ASSERT_NE(server.port(), 0);
  // The right port with a different path shows the receiver answers only its own path.
  const Outcome outcome = Post("http://127.0.0.1:" + std::to_string(server.port()) + "/cgi-bin/other.exe");
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.status, "404 Not Found");
  EXPECT_EQ(outcome.reply, "404 Not Found");
}

TEST_F(WirexTest, ServerErrorGivesStatusAndReply) {
  e2e::FakeHttpServer server(e2e::FakeBehaviour::Answer500);
  const Outcome outcome = Post("http://127.0.0.1:" + std::to_string(server.port()) + "/cgi-bin/ipreg.exe");
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.status, "500 Internal Server Error");
  EXPECT_EQ(outcome.reply, "500 database down");
  ASSERT_FALSE(status_texts.empty());
  EXPECT_EQ(status_texts.back(), "500 Internal Server Error");
}

TEST_F(WirexTest, NetworkFailuresGiveAccessErrorsWithinTheTimeOut) {
  // Uses the 2-second library so that each case ends well inside the 5-second bound checked below.
  UseQuickLibrary();
  struct Case {
    const char* name;
    std::optional<e2e::FakeBehaviour> behaviour;  // none: nothing listens
    int32_t result;
  };
  const Case cases[] = {
      {"connection refused", std::nullopt, 7},
      {"one byte a second", e2e::FakeBehaviour::OneBytePerSecond, 28},
      {"connection reset", e2e::FakeBehaviour::Reset, 0},  // 52 or 56, see below
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<e2e::FakeHttpServer> server;
    int port = 1;  // nothing listens on a privileged port of loopback here
    if (row.behaviour) {
      server = std::make_unique<e2e::FakeHttpServer>(*row.behaviour);
      port = server->port();
    }
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = Post("http://127.0.0.1:" + std::to_string(port) + "/cgi-bin/ipreg.exe");
    const auto elapsed = std::chrono::steady_clock::now() - start;

    // Comparing the optional with an enum value is false when it is empty, so the
    // refused-connection row takes the else branch.
    if (row.behaviour == e2e::FakeBehaviour::Reset) {
      // An empty reply or a receive failure, depending on when the reset lands.
      EXPECT_TRUE(outcome.result == 52 || outcome.result == 56) << outcome.result;
    } else {
      EXPECT_EQ(outcome.result, row.result);
    }
    // Whatever the failure, the status starts with its numeric result and a space.
    EXPECT_EQ(outcome.status.rfind(std::to_string(outcome.result) + " ", 0), 0u) << outcome.status;
    EXPECT_EQ(outcome.reply, "");
    // 5 seconds leaves 3 seconds of margin over the quick library's limit.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
  }
}

// The customer's environment cannot shorten the exchange: neither the
// library's own limit nor how long the program waits for it.
TEST_F(WirexTest, AStrayTimeOutInTheEnvironmentChangesNothing) {
  // The server needs 2 seconds; if the variable were obeyed, the 1-second limit would end the
  // exchange first and the result would not be 0.
  ScopedEnvironment stray("WIREX_TIMEOUT_SECONDS", "1");
  e2e::FakeHttpServer server(e2e::FakeBehaviour::Answer200AfterTwoSeconds);
  const Outcome outcome = Post("http://127.0.0.1:" + std::to_string(server.port()) + "/cgi-bin/ipreg.exe");
  EXPECT_EQ(outcome.result, 0) << outcome.status;
  EXPECT_EQ(outcome.reply, "0 registration received");
  // How long the program waits for the library must stay at 65 seconds or more.
  EXPECT_GE(transmit::PostingDeadline(), std::chrono::seconds(65));
}

TEST_F(WirexTest, SystemProxySettingsApply) {
  e2e::FakeHttpServer proxy(e2e::FakeBehaviour::Answer200);
  ScopedEnvironment via_proxy("http_proxy", "http://127.0.0.1:" + std::to_string(proxy.port()));
  // std::nullopt unsets both spellings, so no exception list can route the request around the
  // proxy.
  ScopedEnvironment no_exceptions("no_proxy", std::nullopt);
  ScopedEnvironment no_upper_exceptions("NO_PROXY", std::nullopt);

  // This name is never resolved; the request goes to the proxy instead.
  const Outcome outcome = Post("http://registration.example/cgi-bin/ipreg.exe");

  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.reply, "0 registration received");
  ASSERT_EQ(proxy.RequestLines().size(), 1u);
  // The request line carries the absolute URL, the form a client sends to a proxy.
  EXPECT_EQ(proxy.RequestLines()[0], "POST http://registration.example/cgi-bin/ipreg.exe HTTP/1.1");
}

TEST_F(WirexTest, BadArgumentsAreAccessErrors) {
  // 37 is libcurl's code for a file it cannot read, here a stamp file that does not exist.
  EXPECT_EQ(Post("http://127.0.0.1:1/cgi-bin/ipreg.exe", temp_.File("missing.tmp")).result, 37);
  char status[WIREX_TEXT_CAPACITY];
  char reply[WIREX_TEXT_CAPACITY];
  // This calls the entry point directly with no wrapper. A null stamp path gives 43, a
  // bad-argument code, and a null callback is accepted.
  EXPECT_EQ(transmit_("1.0", nullptr, "http://127.0.0.1:1/", nullptr, status, reply), 43);
  // An ftp URL is rejected with 1, libcurl's unsupported-protocol code, and the reply is left
  // empty.
  EXPECT_EQ(transmit_("1.0", stamp_path_.c_str(), "ftp://127.0.0.1/x", nullptr, status, reply), 1);
  EXPECT_EQ(std::string(reply), "");
}

// libcurl's messages quote what they were given; the header promises 255 characters.
TEST_F(WirexTest, FailureTextsFitTheirBuffer) {
  // libcurl resolves every name below "localhost" to loopback; nothing listens on port 1.
  std::string host;
  // Four 60-character labels with their dots make 244 characters, plus "localhost" gives 253. Each
  // label stays under the 63-character limit, yet a message quoting the host overruns the buffer.
  for (int label = 0; label < 4; ++label) host += std::string(60, 'a') + ".";
  const Outcome outcome = Post("http://" + host + "localhost:1/cgi-bin/ipreg.exe");
  EXPECT_EQ(outcome.result, 7);
  EXPECT_EQ(outcome.status.rfind("7 ", 0), 0u) << outcome.status;
  // Exactly capacity - 1 characters shows the text was cut to fit, not merely short.
  EXPECT_EQ(outcome.status.size(), static_cast<std::size_t>(WIREX_TEXT_CAPACITY - 1));
  ASSERT_FALSE(status_texts.empty());
  EXPECT_EQ(status_texts.back(), outcome.status);
  for (const std::string& text : status_texts) {
    EXPECT_LE(text.size(), static_cast<std::size_t>(WIREX_TEXT_CAPACITY - 1)) << text;
  }
}

// Stands in for a library entry point that throws after leaving the status buffer without a
// terminator.
std::int32_t ThrowingEntry(const char*, const char*, const char*, WirexStatusCallback, char* status,
                           char*) {
  std::memset(status, 'x', WIREX_TEXT_CAPACITY);  // no terminator, then a failure
  throw std::runtime_error("inside the library");
}

TEST(TransmissionLibrariesTest, FailureInsideTheInternetLibraryCountsAsMinusOne) {
  char status[WIREX_TEXT_CAPACITY];
  char reply[WIREX_TEXT_CAPACITY];
  // CallWirexTransmit must absorb the exception and return kWirexCallFailed.
  EXPECT_EQ(transmit::CallWirexTransmit(ThrowingEntry, "1.0", "stamp", "http://x/", nullptr, status,
                                        reply),
            transmit::kWirexCallFailed);
  // A length of capacity - 1 means the wrapper put a terminator in the last byte of the status
  // buffer.
  EXPECT_EQ(std::strlen(status), static_cast<std::size_t>(WIREX_TEXT_CAPACITY - 1));
  EXPECT_STREQ(reply, "");
  // A null entry point fails the same way instead of being called.
  EXPECT_EQ(transmit::CallWirexTransmit(nullptr, "1.0", "stamp", "http://x/", nullptr, status, reply),
            transmit::kWirexCallFailed);
  EXPECT_EQ(transmit::FindWirexTransmit(nullptr), nullptr);
}

}  // namespace
