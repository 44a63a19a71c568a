// Helper programs of our own that run a risky call in a process of its own, so
// that a crash, an abort or a hang inside the call cannot end the program. The
// helper is started without a shell, in a process group of its own, and talks
// to the program over one local socket that it finds as descriptor 3. The
// program can always end it, and whatever happens it is reaped: nothing it
// started keeps running. What the two sides say to each other is the caller's.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The helper's end of the socket.
inline constexpr int kHelperChannel = 3;

struct HelperExit {
  bool exited = false;  // ended by itself with `code`; otherwise ended by `signal`
  int code = 0;
  int signal = 0;
};

enum class ReceiveResult {
  Data,    // bytes were appended
  Quiet,   // nothing arrived within the time given
  Closed,  // the helper closed its end (or ended)
  Failed,
};

class HelperProcess {
 public:
  // Starts `program` (a full path) with `arguments`; null when it cannot be started.
  // A helper that calls EndWithProgram ends when the thread that started it
  // ends: start it from the thread that waits for it (the program's own).
  [[nodiscard]] static std::unique_ptr<HelperProcess> Start(const std::string& program,
                                                            const std::vector<std::string>& arguments);
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  // Sends all of `bytes` without waiting; false when the helper does not take them.
  [[nodiscard]] bool Send(std::string_view bytes);
  // Tells the helper that nothing more will be sent.
  void EndSending();
  // Waits up to `timeout_ms` for bytes and appends what arrived.
  [[nodiscard]] ReceiveResult Receive(std::string& bytes, int timeout_ms);
  // How the helper ended, once it has; it stays unreaped until Kill, so its
  // process group cannot be taken over by another in the meantime.
  [[nodiscard]] std::optional<HelperExit> Ended();
  // Ends the helper and everything it started, and reaps it. Safe to repeat.
  void Kill();

 private:
  HelperProcess(int pid, int socket) : pid_(pid), socket_(socket) {}
  int pid_;
  int socket_;
  std::optional<HelperExit> exit_;
};

// The helper's side: the whole request, read until the program ends sending;
// false on a failure or when it is longer than `limit` bytes.
[[nodiscard]] bool ReadFromProgram(std::string& bytes, std::size_t limit);
// Sends all of `bytes` to the program; false when it no longer listens.
[[nodiscard]] bool WriteToProgram(std::string_view bytes);

// The helper's side, before anything else: the kernel ends the helper
// (SIGKILL) when the program that started it ends, however the program ends,
// so that nothing the helper does outlives it. False when the program has
// ended already, before this took hold: the helper must end at once.
[[nodiscard]] bool EndWithProgram();

// The helper's side: a crash leaves no core file, which would hold whatever
// the process held (the customer's registration among it).
void ForbidCoreFiles();

// A helper program installed beside the running executable (links resolved), or in
// SystemOverrides::program_directory when a test sets it.
[[nodiscard]] std::string HelperProgramPath(std::string_view name);

}  // namespace platform
