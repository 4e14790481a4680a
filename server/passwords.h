#pragma once
// Account passwords: Argon2id hashes, computed at most one per core at a
// time through a fair queue (hash_queue.h), and an in-memory record of the
// accounts whose password has been checked against their stored hash, so
// that a logged-in player's submissions do not pay for a hash each. What
// is remembered is a keyed hash of the password under a key made at
// start-up, never the password, and only once a check has passed.
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/hash_queue.h"

namespace server {

enum class PasswordCheck { Right, Wrong, Busy, Unknown };

struct HashingConfig {
  // Argon2id's costs.
  unsigned long long ops = 2;
  std::size_t memory = 64u << 20;
  // Hashes at once; 0 for one per core.
  unsigned threads = 0;
  // Log-ins that may wait for a hash, in all and from one address, and for
  // how long.
  std::size_t queue = 64;
  std::size_t perAddress = 2;
  int waitMs = 5000;
};

class Passwords {
 public:
  explicit Passwords(const HashingConfig& config);

  // The hash text to store for a new account (Busy when no turn at the
  // hasher came, or hashing failed). Remembers nothing: the account is
  // not this password's until the store has taken it.
  PasswordCheck Hash(const std::string& address, const std::string& password, std::string& hash);
  // The store has taken hash, made from password, for a new account: the
  // password is the account's.
  void Registered(const std::string& account, const std::string& address, const std::string& password);
  // Checks a password against the account's stored hash: from memory when
  // it was checked before, else with Argon2id. A right one is remembered,
  // with the address it came from.
  PasswordCheck Verify(const std::string& account, const std::string& address, const std::string& hash,
                       const std::string& password);
  // From memory only: Unknown when this account was not checked yet.
  PasswordCheck Remembered(const std::string& account, const std::string& password);
  // Whether a right password for the account came from this address.
  bool KnownAddress(const std::string& account, const std::string& address);

 private:
  struct Checked {
    std::string print;
    std::vector<std::string> addresses;
  };
  std::string Fingerprint(const std::string& password) const;
  void Remember(const std::string& account, const std::string& address, const std::string& password);

  HashingConfig config_;
  bool ready_ = false;
  unsigned char key_[32] = {};
  HashQueue queue_;

  std::mutex lock_;
  std::unordered_map<std::string, Checked> checked_;
};

}  // namespace server
