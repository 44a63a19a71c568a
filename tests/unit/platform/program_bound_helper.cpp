// A helper for the tests of EndWithProgram. Without an argument it ties its
// life to the program's and then tells the program its process id; with one,
// it tells its id first and ties its life only after that many milliseconds,
// so that the program can die first. Then it waits a minute, which it should
// never see the end of once its program is gone. Exit status 5 when the
// program had ended already.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/process/helper_process.h"

int main(int argc, char** argv) {
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (argc > 1) {
    if (!platform::WriteToProgram(pid)) return 4;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[1])));
    if (!platform::EndWithProgram()) return 5;
  } else {
    if (!platform::EndWithProgram()) return 5;
    if (!platform::WriteToProgram(pid)) return 4;
  }
  std::this_thread::sleep_for(std::chrono::seconds(60));
  return 0;
}
