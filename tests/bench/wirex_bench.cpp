// Posting a 2 KB stamp to the receiver over loopback: the posting library side by
// side with the curl command line sending the same body, and their ratio.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "libs/wirex/wirex.h"
#include "libs/wirex/wirex_form.h"
#include "server/receiver.h"
#include "server/registration_store.h"

// posix_spawnp is handed this process's own environment, so curl inherits the same variables the
// benchmark runs with.
extern char** environ;

namespace {

struct Peer {
  Peer() {
    // mkdtemp replaces the six trailing X's inside this buffer, so the pattern must stay a
    // writable string until the call returns.
    std::string pattern = (std::filesystem::temp_directory_path() / "vexa-bench-XXXXXX").string();
    directory = ::mkdtemp(pattern.data());
    std::string error;
    store = receiver::RegistrationStore::Open(directory + "/registrations.db", error);
    server = std::make_unique<receiver::Receiver>(*store);
    receiver::ReceiverOptions options;
    // Default options; without a bound receiver neither benchmark can post, so the run aborts.
    if (!server->Bind(options, error)) std::abort();
    thread = std::thread([this] { server->Serve(); });
    // The port is read only after Bind, and the URL is shared by both benchmarks.
    url = "http://127.0.0.1:" + std::to_string(server->port()) + "/cgi-bin/ipreg.exe";

    std::string stamp =
        "[STAMP]\r\nRun Count=1\r\nUser Identification={6F9619FF-8B86-D011-B42D-00C04FC964FF}\r\n"
        "Serial Number=SKU-4711\r\nProductVersion=2.1\r\n";
    // Numbered question lines are added until the stamp reaches at least 2048 bytes; the last line
    // may carry it past that.
    for (int i = 1; stamp.size() < 2048; ++i) {
      stamp += "Question" + std::to_string(i) + "=an answer with several words\r\n";
    }
    stamp_path = directory + "/stamp.ini";
    std::ofstream(stamp_path, std::ios::binary) << stamp;
    body_path = directory + "/body.txt";
    // The body is encoded once here because curl is given the body as a file, while the library is
    // handed stamp.ini.
    std::ofstream(body_path, std::ios::binary) << wirex::EncodePostBody("1.0", stamp);
  }
  ~Peer() {
    server->Stop();
    thread.join();
    std::filesystem::remove_all(directory);
  }
  std::string directory, url, stamp_path, body_path;
  std::unique_ptr<receiver::RegistrationStore> store;
  std::unique_ptr<receiver::Receiver> server;
  std::thread thread;
};

// A function-local static: built on first use, shared by both benchmarks, and destroyed at exit,
// which stops the server, joins its thread and removes the directory.
Peer& SharedPeer() {
  static Peer peer;
  return peer;
}

void BM_PostWithLibrary(benchmark::State& state) {
  Peer& peer = SharedPeer();
  char status[WIREX_TEXT_CAPACITY];
  char reply[WIREX_TEXT_CAPACITY];
  for (auto _ : state) {
    // A post counts only when the call returns 0 and the receiver's exact reply comes back;
    // anything else ends the benchmark with an error instead of timing failures.
    if (WirexTransmit("1.0", peer.stamp_path.c_str(), peer.url.c_str(), nullptr, status, reply) != 0 ||
        std::string(reply) != "0 registration received") {
      state.SkipWithError("post failed");
      break;
    }
  }
}
BENCHMARK(BM_PostWithLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PostWithCurlCommand(benchmark::State& state) {
  Peer& peer = SharedPeer();
  // The "@" prefix makes curl read the body from the file and send its bytes unchanged.
  const std::string data = "@" + peer.body_path;
  std::vector<std::string> arguments = {
      "curl", "-s", "-f", "-o", "/dev/null", "--noproxy", "*", "-H",
      "Content-Type: application/x-www-form-urlencoded", "--data-binary", data, peer.url};
  std::vector<char*> argv;
  // argv points into the strings of arguments, which must outlive it; posix_spawnp needs the
  // trailing null.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = -1;
    int status = 0;
    // Each iteration starts a new process, so spawn and exit costs are part of the command line's
    // timing.
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("curl failed");
      break;
    }
  }
}
BENCHMARK(BM_PostWithCurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual table, then the library's time as a share of curl's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations > 0 && !run.error_occurred) {
        // Mean wall-clock seconds per post, kept only for runs that finished without an error.
        seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // The names end in "/real_time" because both benchmarks were registered with UseRealTime.
    const auto library = seconds_.find("BM_PostWithLibrary/real_time");
    const auto command = seconds_.find("BM_PostWithCurlCommand/real_time");
    // If either benchmark failed or was filtered out, no ratio is printed; with 1.2 ms against 4.0
    // ms the line shows 0.300.
    if (library != seconds_.end() && command != seconds_.end()) {
      std::printf("library / curl command line: %.3f (%.3f ms vs %.3f ms per post)\n",
                  library->second / command->second, library->second * 1e3, command->second * 1e3);
    }
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  // The custom reporter is why main is written out instead of using the library's default main.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
