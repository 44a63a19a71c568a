// The checker against real peers: --online asks a receiver on loopback whether
// it answers, and reports an address where nothing listens; and the built
// program's --check, run as a maker runs it, changes no file of the product
// or of the system root.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/fake_http_server.h"
#include "tests/unit/maker/product_fixture.h"

namespace {

namespace fs = std::filesystem;
using maker_tests::FindingOf;
using maker_tests::Listed;
using maker_tests::Problems;

class OnlineCheckTest : public maker_tests::ProductTest {
 protected:
  void Address(const std::string& url) {
    Replace("vexa32.ini", "URL=http://127.0.0.1:9/cgi-bin/ipreg.exe", "URL=" + url);
  }
  e2e::NoProxy no_proxy_;
};

TEST_F(OnlineCheckTest, AReceiverThatAnswersItsProbeIsReported) {
  e2e::FakeHttpServer receiver(e2e::FakeBehaviour::AnswerProbe);
  Address("http://127.0.0.1:" + std::to_string(receiver.port()) + "/cgi-bin/ipreg.exe");
  const maker::CheckReport report = Check(/*online=*/true);
  EXPECT_EQ(Problems(report), std::vector<std::string>{}) << Listed(report);
  ASSERT_NE(FindingOf(report, "receiver-ready"), nullptr) << Listed(report);
  EXPECT_NE(FindingOf(report, "receiver-ready")->message.find("0 receiver ready"), std::string::npos);
  // One request, and it registered nothing.
  EXPECT_EQ(receiver.RequestLines(), std::vector<std::string>{"GET /cgi-bin/ipreg.exe?probe HTTP/1.1"});
}

TEST_F(OnlineCheckTest, AnUnreachableAddressIsAnError) {
  int port = 0;
  {
    e2e::FakeHttpServer closed(e2e::FakeBehaviour::Answer404);  // a port that was free a moment ago
    port = closed.port();
  }
  Address("http://127.0.0.1:" + std::to_string(port) + "/cgi-bin/ipreg.exe");
  const maker::CheckReport report = Check(/*online=*/true);
  ASSERT_EQ(Problems(report), std::vector<std::string>{"receiver-unreachable"}) << Listed(report);
  EXPECT_EQ(report.ExitStatus(), 1);
  EXPECT_EQ(Problems(Check(/*online=*/false)), std::vector<std::string>{}) << "only --online asks";
}

TEST_F(OnlineCheckTest, AServerThatIsNoReceiverIsAnError) {
  e2e::FakeHttpServer other(e2e::FakeBehaviour::Answer404);
  Address("http://127.0.0.1:" + std::to_string(other.port()) + "/cgi-bin/ipreg.exe");
  EXPECT_EQ(Problems(Check(/*online=*/true)), std::vector<std::string>{"receiver-not-ready"});
}

// Every file and folder below `folder` with its kind, mode, size, time and bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat st {};
    lstat(entry.path().c_str(), &st);
    std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                        std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (entry.is_regular_file() && !entry.is_symlink()) state += " " + testing_support::ReadFile(entry.path());
    files[entry.path().string()] = state;
  }
  return files;
}

TEST_F(OnlineCheckTest, TheProgramsCheckWritesNothingAnywhere) {
  // The maker's own data: the root holds a record of an earlier run.
  testing_support::WriteFile(root_.File("QHSTORE/SCOPEUSR/SOFTWARE/VEXA.INI"), "[Vexa Client Program Info]\nlaunch count=3\n");
  fs::remove(File("vexa-register"));
  fs::create_symlink(VEXA_PROGRAM, File("vexa-register"));
  const auto product_before = Snapshot(Folder());
  const auto root_before = Snapshot(root_.path());
  e2e::ScopedEnvironment root("VEXA_ROOT", root_.path());
  for (const char* json : {"", "--json"}) {
    std::vector<std::string> command{File("vexa-register"), "--check"};
    if (*json != '\0') command.emplace_back(json);
    e2e::ChildProcess check(command);
    ASSERT_TRUE(check.started());
    std::string output;
    while (const auto line = check.ReadLine(std::chrono::seconds(60))) output += *line + "\n";
    EXPECT_EQ(check.Wait(std::chrono::seconds(60)), 0) << output;
    EXPECT_NE(output.find(*json != '\0' ? "\"errors\": 0" : "Result: 0 errors"), std::string::npos) << output;
  }
  EXPECT_EQ(Snapshot(Folder()), product_before);
  EXPECT_EQ(Snapshot(root_.path()), root_before);
}

}  // namespace
