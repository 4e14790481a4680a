#pragma once
// Turns at the password hasher: at most a fixed number of hashes at once
// (one per core), and a queue that serves the addresses waiting in turn,
// each with a small share of the places; when the queue is full, the
// address holding the most places gives one up to an address holding
// fewer. So many busy addresses cannot keep one player's log-in out.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace server {

class HashQueue {
 public:
  // slots: hashes at once; maxWaiting: places in the queue in all;
  // perAddress: places one address may hold; waitMs: how long a turn may
  // be waited for.
  HashQueue(unsigned slots, std::size_t maxWaiting, std::size_t perAddress, int waitMs);

  // Waits for a turn; false when there was no place in the queue or the
  // turn did not come in time. Every true is followed by one Leave.
  bool Enter(const std::string& address);
  void Leave();

 private:
  struct Ticket {
    bool granted = false;
    // Its place was given to an address that held fewer.
    bool refused = false;
  };
  // Takes a waiting ticket out of its address's queue.
  void Drop(std::map<std::string, std::deque<Ticket*>>::iterator q, Ticket* ticket);
  unsigned slots_;
  std::size_t maxWaiting_;
  std::size_t perAddress_;
  int waitMs_;

  std::mutex lock_;
  std::condition_variable handed_;
  unsigned busy_ = 0;
  std::size_t waiting_ = 0;
  std::map<std::string, std::deque<Ticket*>> queues_;
  // Addresses with someone waiting, in the order of their next turn.
  std::deque<std::string> turns_;
};

}  // namespace server
