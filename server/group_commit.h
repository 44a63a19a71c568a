// The receiver's one writer: posts that arrive while a commit is on its way to
// disk wait together and go into the next transaction, so that many posts share
// one sync. Each post's answer is given only after its transaction is durable.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/registration_store.h"

namespace receiver {

class GroupCommit {
 public:
  using Done = std::function<void(StoreOutcome)>;

  // At most `max_batch` registrations go into one transaction.
  explicit GroupCommit(RegistrationStore& store, std::size_t max_batch = 512);
  // Stores what was handed in before it returns.
  ~GroupCommit();
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;

  // Queues the registration; `done` is called on the writer thread once the
  // transaction holding it is durable (or failed). It must not block.
  void Submit(Registration registration, Done done);

  // Transactions committed so far and registrations in them, for the benchmark's counts.
  struct Counts {
    std::size_t transactions = 0;
    std::size_t registrations = 0;
  };
  [[nodiscard]] Counts counts();

 private:
  struct Pending {
    Registration registration;
    Done done;
  };
  void Run();
  void Commit(std::vector<Pending>& batch);

  RegistrationStore& store_;
  const std::size_t max_batch_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Pending> queue_;
  bool stopping_ = false;
  Counts counts_;
  std::thread writer_;
};

}  // namespace receiver
