#include "server/group_commit.h"

#include <algorithm>

namespace receiver {

GroupCommit::GroupCommit(RegistrationStore& store, std::size_t max_batch)
    : store_(store), max_batch_(std::max<std::size_t>(max_batch, 1)), writer_([this] { Run(); }) {}

GroupCommit::~GroupCommit() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

void GroupCommit::Submit(Registration registration, Done done) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(registration), std::move(done)});
  }
  wake_.notify_one();
}

GroupCommit::Counts GroupCommit::counts() {
  std::lock_guard lock(mutex_);
  return counts_;
}

void GroupCommit::Run() {
  std::vector<Pending> taken;
  while (true) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing is left
      taken.swap(queue_);
    }
    // Whatever arrived during the last commit goes into this one.
    for (std::size_t start = 0; start < taken.size(); start += max_batch_) {
      std::vector<Pending> batch(std::make_move_iterator(taken.begin() + static_cast<std::ptrdiff_t>(start)),
                                 std::make_move_iterator(taken.begin() + static_cast<std::ptrdiff_t>(
                                                                             std::min(taken.size(), start + max_batch_))));
      Commit(batch);
    }
    taken.clear();
  }
}

void GroupCommit::Commit(std::vector<Pending>& batch) {
  std::vector<const Registration*> registrations;
  registrations.reserve(batch.size());
  for (const Pending& pending : batch) registrations.push_back(&pending.registration);
  std::vector<StoreOutcome> outcomes = store_.StoreBatch(registrations);
  // A failed transaction takes its whole batch down: each is tried again on
  // its own, so that one registration the store cannot take fails alone. Two
  // failures in a row mean the store itself is failing (busy, gone): the rest
  // are not tried again, and their clients are told to retry later.
  const bool all_failed = std::all_of(outcomes.begin(), outcomes.end(), [](const StoreOutcome& outcome) {
    return outcome.kind == StoreOutcome::Kind::kFailed;
  });
  if (all_failed && batch.size() > 1) {
    int failures_in_a_row = 0;
    for (std::size_t i = 0; i < batch.size() && failures_in_a_row < 2; ++i) {
      const Registration* one[] = {registrations[i]};
      const std::vector<StoreOutcome> single = store_.StoreBatch(one);
      outcomes[i] = single.size() == 1 ? single[0] : StoreOutcome{};
      failures_in_a_row = outcomes[i].kind == StoreOutcome::Kind::kFailed ? failures_in_a_row + 1 : 0;
    }
  }
  {
    std::lock_guard lock(mutex_);
    ++counts_.transactions;
    counts_.registrations += batch.size();
  }
  for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done(outcomes[i]);
}

}  // namespace receiver
