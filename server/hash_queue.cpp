#include "server/hash_queue.h"

#include <algorithm>
#include <chrono>

namespace server {

HashQueue::HashQueue(unsigned slots, std::size_t maxWaiting, std::size_t perAddress, int waitMs)
    : slots_(std::max(1u, slots)), maxWaiting_(maxWaiting), perAddress_(perAddress), waitMs_(waitMs) {}

bool HashQueue::Enter(const std::string& address) {
  std::unique_lock<std::mutex> hold(lock_);
  if (busy_ < slots_ && waiting_ == 0) {
    busy_++;
    return true;
  }
  auto mine = queues_.find(address);
  const std::size_t held = mine == queues_.end() ? 0 : mine->second.size();
  if (held >= perAddress_) return false;
  if (waiting_ >= maxWaiting_) {
    // A full queue: the address holding the most places gives up its
    // newest one, when it holds more than this address would.
    auto most = queues_.begin();
    for (auto q = queues_.begin(); q != queues_.end(); ++q)
      if (q->second.size() > most->second.size()) most = q;
    if (most == queues_.end() || most->second.size() <= held + 1) return false;
    most->second.back()->refused = true;
    Drop(most, most->second.back());
    handed_.notify_all();
  }
  Ticket ticket;
  if (held == 0) {
    turns_.push_back(address);
    mine = queues_.try_emplace(address).first;
  }
  mine->second.push_back(&ticket);
  waiting_++;
  handed_.wait_for(hold, std::chrono::milliseconds(waitMs_), [&ticket] { return ticket.granted || ticket.refused; });
  if (ticket.granted) return true;
  // Not served in time: give the place back.
  if (!ticket.refused) Drop(queues_.find(address), &ticket);
  return false;
}

void HashQueue::Drop(std::map<std::string, std::deque<Ticket*>>::iterator q, Ticket* ticket) {
  q->second.erase(std::find(q->second.begin(), q->second.end(), ticket));
  waiting_--;
  if (q->second.empty()) {
    turns_.erase(std::find(turns_.begin(), turns_.end(), q->first));
    queues_.erase(q);
  }
}

void HashQueue::Leave() {
  std::lock_guard<std::mutex> hold(lock_);
  if (turns_.empty()) {
    busy_--;
    return;
  }
  // The slot goes straight to the first one waiting at the next address in
  // turn; that address goes to the back of the line if it has more.
  const std::string address = std::move(turns_.front());
  turns_.pop_front();
  auto q = queues_.find(address);
  q->second.front()->granted = true;
  q->second.pop_front();
  waiting_--;
  if (q->second.empty()) queues_.erase(q);
  else turns_.push_back(address);
  handed_.notify_all();
}

}  // namespace server
