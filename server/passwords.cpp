#include "server/passwords.h"

#include <sodium.h>

namespace server {

namespace {
// More accounts than this in memory start the record afresh; their next
// submission pays for one hash again.
constexpr std::size_t MaxRemembered = 100000;
}  // namespace

Passwords::Passwords(unsigned long long ops, std::size_t memory, int maxWaiting)
    : ops_(ops), memory_(memory), maxWaiting_(maxWaiting) {
  // Picks the fastest Argon2 code for this processor and seeds the random
  // numbers; safe to repeat. Without it no password is hashed or checked.
  ready_ = sodium_init() >= 0;
  if (ready_) randombytes_buf(key_, sizeof key_);
}

std::string Passwords::Fingerprint(const std::string& password) const {
  unsigned char out[32];
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                     key_, sizeof key_);
  return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

void Passwords::Remember(const std::string& account, const std::string& password) {
  std::string print = Fingerprint(password);
  std::lock_guard<std::mutex> hold(lock_);
  if (checked_.size() >= MaxRemembered) checked_.clear();
  checked_[account] = std::move(print);
}

PasswordCheck Passwords::Remembered(const std::string& account, const std::string& password) {
  std::string print = Fingerprint(password);
  std::lock_guard<std::mutex> hold(lock_);
  auto it = checked_.find(account);
  if (it == checked_.end()) return PasswordCheck::Unknown;
  // An account's password never changes, so a different one is wrong.
  return sodium_memcmp(it->second.data(), print.data(), print.size()) == 0 ? PasswordCheck::Right
                                                                           : PasswordCheck::Wrong;
}

bool Passwords::EnterHasher() {
  std::unique_lock<std::mutex> hold(lock_);
  if (hashing_ && waiting_ >= maxWaiting_) return false;
  waiting_++;
  freed_.wait(hold, [this] { return !hashing_; });
  waiting_--;
  hashing_ = true;
  return true;
}

void Passwords::LeaveHasher() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    hashing_ = false;
  }
  freed_.notify_one();
}

std::string Passwords::Hash(const std::string& account, const std::string& password) {
  if (!ready_ || !EnterHasher()) return {};
  char out[crypto_pwhash_STRBYTES];
  int rc = crypto_pwhash_str_alg(out, password.data(), password.size(), ops_, memory_, crypto_pwhash_ALG_ARGON2ID13);
  LeaveHasher();
  if (rc != 0) return {};
  Remember(account, password);
  return out;
}

PasswordCheck Passwords::Verify(const std::string& account, const std::string& hash, const std::string& password) {
  if (!ready_) return PasswordCheck::Busy;
  PasswordCheck known = Remembered(account, password);
  if (known != PasswordCheck::Unknown) return known;
  if (!EnterHasher()) return PasswordCheck::Busy;
  int rc = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size());
  LeaveHasher();
  if (rc != 0) return PasswordCheck::Wrong;
  Remember(account, password);
  return PasswordCheck::Right;
}

}  // namespace server
