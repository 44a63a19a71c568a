// vexa_receiver: the reference registration receiver.
//   vexa_receiver --listen 127.0.0.1:PORT --db STORE [--cert FILE --key FILE]
//                 [--request-timeout SECONDS] [--max-connections N] [--threads N]
//   vexa_receiver --db STORE --list         what is stored, one line per registration
//   vexa_receiver --db STORE --stamp ID     the stamp of one registration, byte for byte
//   vexa_receiver --db STORE --csv          every registration as a CSV table
// STORE is an SQLite file, or a PostgreSQL database as "postgresql://...".
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>

#include "server/receiver.h"
#include "server/registration_export.h"
#include "server/registration_store.h"

namespace {

int Usage() {
  std::cerr << "usage: vexa_receiver --listen HOST:PORT --db STORE [--cert FILE --key FILE]\n"
               "                     [--request-timeout SECONDS] [--max-connections N] [--threads N]\n"
               "       vexa_receiver --db STORE --list\n"
               "       vexa_receiver --db STORE --stamp ID\n"
               "       vexa_receiver --db STORE --csv\n"
               "STORE: an SQLite file, or a PostgreSQL database as postgresql://...\n"
               "--request-timeout: seconds for a whole request, headers and body (default 10)\n"
               "--max-connections: open connections at most (default 1024)\n"
               "--threads: threads serving connections (default: one per processor, at least 2)\n";
  return 2;
}

// A whole number from `low` to `high`, or nothing.
std::optional<long> Number(const char* text, long low, long high) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || value < low || value > high) return std::nullopt;
  return value;
}

// A PostgreSQL location without the password it may hold.
std::string Shown(const std::string& location) {
  if (!receiver::IsPostgresLocation(location)) return location;
  const std::size_t start = location.find("://") + 3;
  const std::size_t at = location.find('@', start);
  const std::size_t colon = location.find(':', start);
  if (at == std::string::npos || colon == std::string::npos || colon > at) return location;
  return location.substr(0, colon) + ":***" + location.substr(at);
}

// Each connection takes a descriptor: the soft limit goes up to the hard one.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

std::string ValueOf(const std::string& entries_key, const receiver::StoredRegistration& stored) {
  for (const auto& entry : stored.entries) {
    if (entry.key == entries_key) return entry.value;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::string listen, database, list_stamp;
  bool list = false;
  bool csv = false;
  receiver::ReceiverOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool has_value = i + 1 < argc;
    if (argument == "--listen" && has_value) listen = argv[++i];
    else if (argument == "--db" && has_value) database = argv[++i];
    else if (argument == "--cert" && has_value) options.certificate_file = argv[++i];
    else if (argument == "--key" && has_value) options.key_file = argv[++i];
    else if (argument == "--stamp" && has_value) list_stamp = argv[++i];
    else if (argument == "--request-timeout" && has_value) {
      const auto seconds = Number(argv[++i], 1, 3600);
      if (!seconds) return Usage();
      options.request_timeout_seconds = static_cast<int>(*seconds);
    } else if (argument == "--threads" && has_value) {
      const auto count = Number(argv[++i], 1, 256);
      if (!count) return Usage();
      options.threads = static_cast<unsigned>(*count);
    } else if (argument == "--max-connections" && has_value) {
      const auto count = Number(argv[++i], 1, 1000000);
      if (!count) return Usage();
      options.max_connections = static_cast<std::size_t>(*count);
    } else if (argument == "--list") {
      list = true;
    } else if (argument == "--csv") {
      csv = true;
    } else {
      return Usage();
    }
  }
  if (database.empty() || (listen.empty() && !list && !csv && list_stamp.empty())) return Usage();
  if (options.certificate_file.empty() != options.key_file.empty()) return Usage();

  const bool serving = !list && !csv && list_stamp.empty();
  if (serving) {
    const std::size_t colon = listen.rfind(':');
    if (colon == std::string::npos) return Usage();
    options.host = listen.substr(0, colon);
    const auto port = Number(listen.c_str() + colon + 1, 0, 65535);
    if (!port) return Usage();
    options.port = static_cast<int>(*port);
    RaiseDescriptorLimit();
  }

  // Serving, SIGINT and SIGTERM stop the server from a thread of their own:
  // they are blocked before the store starts threads of its own.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  if (serving) {
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
  }

  std::string error;
  auto store = receiver::RegistrationStore::Open(database, error);
  if (!store) {
    std::cerr << "vexa_receiver: " << Shown(database) << ": " << error << "\n";
    return 1;
  }
  if (list) {
    for (const auto& stored : store->List()) {
      std::cout << stored.id << '\t' << stored.received << '\t' << stored.version << '\t'
                << stored.stamp.size() << " bytes\t" << stored.entries.size() << " keys\t"
                << "Serial Number=" << ValueOf("Serial Number", stored) << '\n';
    }
    return 0;
  }
  if (csv) {
    const std::string table = receiver::RegistrationsCsv(store->List());
    std::fwrite(table.data(), 1, table.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!list_stamp.empty()) {
    const auto id = Number(list_stamp.c_str(), 1, std::numeric_limits<long>::max());
    const auto stored = id ? store->Find(*id) : std::nullopt;
    if (stored) {
      std::fwrite(stored->stamp.data(), 1, stored->stamp.size(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::cerr << "vexa_receiver: no registration " << list_stamp << "\n";
    return 1;
  }

  receiver::Receiver server(*store);
  if (!server.Bind(options, error)) {
    std::cerr << "vexa_receiver: " << error << "\n";
    return 1;
  }
  std::cout << "listening on " << options.host << ":" << server.port() << std::endl;
  std::thread stopper([&] {
    int signal_number = 0;
    sigwait(&signals, &signal_number);
    server.Stop();
  });
  server.Serve();
  // Serve can also end on its own (a failed accept loop): wake the stopper.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}
