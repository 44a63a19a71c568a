// vexa_receiver: the reference registration receiver.
//   vexa_receiver --listen 127.0.0.1:PORT --db FILE [--cert FILE --key FILE]
//   vexa_receiver --db FILE --list          what is stored, one line per registration
//   vexa_receiver --db FILE --stamp ID      the stamp of one registration, byte for byte
//   vexa_receiver --db FILE --csv           every registration as a CSV table
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

#include "server/receiver.h"
#include "server/registration_export.h"
#include "server/registration_store.h"

namespace {

int Usage() {
  std::cerr << "usage: vexa_receiver --listen HOST:PORT --db FILE [--cert FILE --key FILE]\n"
               "       vexa_receiver --db FILE --list\n"
               "       vexa_receiver --db FILE --stamp ID\n"
               "       vexa_receiver --db FILE --csv\n";
  return 2;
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
    else if (argument == "--list") list = true;
    else if (argument == "--csv") csv = true;
    else return Usage();
  }
  if (database.empty() || (listen.empty() && !list && !csv && list_stamp.empty())) return Usage();
  if (options.certificate_file.empty() != options.key_file.empty()) return Usage();

  std::string error;
  auto store = receiver::RegistrationStore::Open(database, error);
  if (!store) {
    std::cerr << "vexa_receiver: " << database << ": " << error << "\n";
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
    for (const auto& stored : store->List()) {
      if (std::to_string(stored.id) == list_stamp) {
        std::fwrite(stored.stamp.data(), 1, stored.stamp.size(), stdout);
        return 0;
      }
    }
    std::cerr << "vexa_receiver: no registration " << list_stamp << "\n";
    return 1;
  }

  const std::size_t colon = listen.rfind(':');
  if (colon == std::string::npos) return Usage();
  options.host = listen.substr(0, colon);
  char* end = nullptr;
  const long port = std::strtol(listen.c_str() + colon + 1, &end, 10);
  if (*end != '\0' || port < 0 || port > 65535) return Usage();
  options.port = static_cast<int>(port);

  // SIGINT and SIGTERM stop the server from a thread of their own.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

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
