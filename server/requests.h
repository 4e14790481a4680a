#pragma once
// The score server's answers to the game's three requests: the log-in
// (which also registers a new name), the score submission and the table
// file. Free of any HTTP library: it is given the method, the request
// target as it arrived and the client's address, and returns the reply.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "server/passwords.h"
#include "server/rate_limit.h"
#include "server/store.h"

namespace server {

struct Reply {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
  // What happened, for the request's log line (never a password).
  std::string note;
  // Nothing is sent: the connection is closed without a reply, which the
  // game takes for a server out of order (never for a wrong password).
  bool unanswered = false;
};

struct ServiceConfig {
  // Lines of the message of the day, as given (see CleanMotd).
  std::string motd;
  // Argon2id's costs (about 70 ms on a current core with the defaults),
  // hashes at once, and the log-ins that may wait for one.
  HashingConfig hashing;
  // Per address: log-ins may come in a burst of 5, then one every 2
  // seconds; submissions in a burst of 40, then 20 a second. A wrong
  // password in a submission (and a submission that needs a hash) counts
  // as a log-in.
  double loginBurst = 5, loginPerSecond = 0.5;
  double submitBurst = 40, submitPerSecond = 20;
  // Per account: wrong passwords from addresses it was never logged in
  // from, in a burst of 10, then one a minute.
  double accountBurst = 10, accountPerSecond = 1.0 / 60;
  // How long a table file read from the database is served from memory;
  // negative: until a submission through this server changes the table.
  // A database other servers write to needs a limit, or their submissions
  // would never show here.
  int tableCacheMs = -1;
};

// The message of the day as the game can show it: at most 19 lines of at
// most 100 characters, without "|" (which would end it), control
// characters or empty lines (an empty line would end the reply's body).
std::string CleanMotd(const std::string& text);

// The 404 page; its <HEAD> tells the game that a table does not exist.
Reply NotFound(const std::string& note);

// The record of a submission line (its fields, the marker between two "|"
// and the 30 Best values), checked strictly: false for anything the game
// would not send.
bool ParseSubmission(const std::string& line, Scores& record);

// The table a record belongs to: mode + level x 100 + flags x 1000.
int TableIdOf(const Scores& record);

class ScoreService {
 public:
  ScoreService(Store& store, const ServiceConfig& config);

  // Answers one request. target is the request target with its query, as
  // on the wire (the game's start with "//").
  Reply Handle(const std::string& method, const std::string& target, const std::string& address);

 private:
  Reply LogIn(const std::string& query, const std::string& address);
  Reply Submit(const std::string& query, const std::string& address);
  Reply Table(const std::string& game, const std::string& table);
  void Forget(int game, int table);
  // Whether a password may be checked for account from address now: a
  // check whose answer could not be given must not be made either, or the
  // right password would stand out among refused guesses.
  bool MayCheck(const std::string& account, const std::string& address);
  // A check that failed: counts against the address and the account.
  void Failed(const std::string& account, const std::string& address, bool addressCounted);

  Store& store_;
  std::string motd_;
  Passwords passwords_;
  RateLimit logins_;
  RateLimit submissions_;
  RateLimit accountGuesses_;
  // Table files as last served, until a submission through this server
  // changes them or (tableCacheMs) they are too old.
  struct CachedTable {
    std::shared_ptr<const std::string> body;
    std::chrono::steady_clock::time_point read;
  };
  int tableCacheMs_;
  std::mutex cacheLock_;
  std::map<std::pair<int, int>, CachedTable> tables_;
  // Counts the submissions that changed a table.
  std::uint64_t forgotten_ = 0;
};

}  // namespace server
