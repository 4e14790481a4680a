#pragma once
// Submissions written together: the first submitter to find no write under
// way writes every submission queued so far in one transaction, so that
// many players share one wait for the disk; the others sleep until theirs
// is written. Both store back ends write through one.
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "server/store.h"

namespace server {

class GroupCommit {
 public:
  // A submission waiting for its transaction; the writer sets outcome.
  struct Pending {
    int game;
    int table;
    const std::string* account;
    const Scores* record;
    SubmitOutcome outcome = SubmitOutcome::Failed;
    bool done = false;
  };

  // Queues p and returns once a call of write (here or in another thread)
  // has written it. write gets the batch ordered by game, table and
  // account, so that two servers writing batches at once take their row
  // locks in the same order and never wait for each other in a circle.
  template <typename Write>
  SubmitOutcome Submit(Pending& p, Write write) {
    std::unique_lock<std::mutex> queued(lock_);
    queue_.push_back(&p);
    while (!p.done) {
      if (writing_) {
        written_.wait(queued);
        continue;
      }
      writing_ = true;
      std::vector<Pending*> batch;
      batch.swap(queue_);
      queued.unlock();
      std::sort(batch.begin(), batch.end(), [](const Pending* a, const Pending* b) {
        return std::tie(a->game, a->table, *a->account) < std::tie(b->game, b->table, *b->account);
      });
      write(batch);
      queued.lock();
      for (Pending* q : batch) q->done = true;
      writing_ = false;
      written_.notify_all();
    }
    return p.outcome;
  }

 private:
  std::mutex lock_;
  std::condition_variable written_;
  std::vector<Pending*> queue_;
  bool writing_ = false;
};

}  // namespace server
