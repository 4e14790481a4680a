#pragma once
// Account passwords: Argon2id hashes, computed one at a time so that
// log-ins can never take more than one core, and an in-memory record of
// passwords already checked so that a logged-in player's submissions do
// not pay for a hash each.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

enum class PasswordCheck { Right, Wrong, Busy, Unknown };

class Passwords {
 public:
  // ops and memory are Argon2id's costs; at most maxWaiting callers queue
  // for the hasher, the next ones are turned away as Busy.
  Passwords(unsigned long long ops, std::size_t memory, int maxWaiting);

  // The hash text to store, or empty when the hasher is busy or failed.
  std::string Hash(const std::string& account, const std::string& password);
  // Checks a password against the stored hash: from memory when this
  // account's password was checked before, else with Argon2id.
  PasswordCheck Verify(const std::string& account, const std::string& hash, const std::string& password);
  // From memory only: Unknown when this account was not checked yet.
  PasswordCheck Remembered(const std::string& account, const std::string& password);

 private:
  // A keyed hash of the password under a key made at start-up; never
  // written anywhere, and useless once the process ends.
  std::string Fingerprint(const std::string& password) const;
  void Remember(const std::string& account, const std::string& password);
  bool EnterHasher();
  void LeaveHasher();

  unsigned long long ops_;
  std::size_t memory_;
  int maxWaiting_;
  bool ready_ = false;
  unsigned char key_[32] = {};

  std::mutex lock_;
  std::condition_variable freed_;
  bool hashing_ = false;
  int waiting_ = 0;
  std::unordered_map<std::string, std::string> checked_;
};

}  // namespace server
