#include "tests/e2e/holding_relay.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

struct Connection {
  int client = -1;
  int server = -1;
  std::string held;  // the server's bytes not yet passed on
  bool server_done = false;
};

bool SendAll(int socket, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t sent = send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

void CloseBoth(Connection& connection) {
  if (connection.client >= 0) close(connection.client);
  if (connection.server >= 0) close(connection.server);
  connection.client = connection.server = -1;
}

}  // namespace

HoldingRelay::HoldingRelay(int server_port) : server_port_(server_port) {
  listener_ = ListenOnLoopback(port_);
  if (listener_ < 0) return;
  thread_ = std::thread([this] { Relay(); });
}

HoldingRelay::~HoldingRelay() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

void HoldingRelay::Relay() {
  std::vector<Connection> connections;
  char buffer[16384];
  while (!stopping_) {
    std::vector<pollfd> entries{{listener_, POLLIN, 0}};
    for (const Connection& connection : connections) {
      entries.push_back({connection.client, POLLIN, 0});
      entries.push_back({connection.server_done ? -1 : connection.server, POLLIN, 0});
    }
    if (poll(entries.data(), entries.size(), 20) < 0) continue;
    if ((entries[0].revents & POLLIN) != 0) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = client >= 0 ? ConnectToLoopback(server_port_) : -1;
      if (server >= 0) {
        connections.push_back({client, server, {}, false});
      } else if (client >= 0) {
        close(client);
      }
      continue;  // the entries no longer match the connections
    }
    for (std::size_t i = 0; i < connections.size(); ++i) {
      Connection& connection = connections[i];
      const pollfd& from_client = entries[1 + 2 * i];
      const pollfd& from_server = entries[2 + 2 * i];
      if ((from_client.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const ssize_t count = recv(connection.client, buffer, sizeof buffer, 0);
        if (count <= 0 || !SendAll(connection.server, std::string(buffer, static_cast<std::size_t>(count)))) {
          CloseBoth(connection);  // the client is gone: so is its request
          continue;
        }
        client_bytes_ += static_cast<std::size_t>(count);
      }
      if ((from_server.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const ssize_t count = recv(connection.server, buffer, sizeof buffer, 0);
        if (count <= 0) {
          connection.server_done = true;
        } else {
          connection.held.append(buffer, static_cast<std::size_t>(count));
        }
      }
      if (released_ && connection.client >= 0) {
        if (!connection.held.empty() && !SendAll(connection.client, connection.held)) {
          CloseBoth(connection);
          continue;
        }
        connection.held.clear();
        if (connection.server_done) CloseBoth(connection);
      }
    }
    std::erase_if(connections, [](const Connection& connection) { return connection.client < 0; });
  }
  for (Connection& connection : connections) CloseBoth(connection);
}

}  // namespace e2e
