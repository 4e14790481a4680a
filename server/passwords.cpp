/*
 * Hashes new accounts' passwords and verifies log-ins with Argon2id, each hash first taking a turn
 * in a HashQueue by client address. A password that passed is kept as a fingerprint, a generic
 * hash keyed by a random per-process key, in checked_, along with up to eight addresses it came
 * from; later checks compare fingerprints instead of rehashing. checked_ is shared across threads
 * under lock_. When sodium_init fails, ready_ stays false and Hash and Verify answer Busy.
 */
#include "server/passwords.h"

#include <sodium.h>

#include <algorithm>
#include <thread>

namespace server {

namespace {
// More accounts than this in memory start the record afresh; their next
// submission pays for one hash again.
constexpr std::size_t MaxRemembered = 100000;
// Addresses kept per account; the oldest goes first.
constexpr std::size_t MaxAddresses = 8;

// hardware_concurrency may return 0 when unknown, so at least one thread is used.
unsigned HashThreads(unsigned configured) {
  return configured ? configured : std::max(1u, std::thread::hardware_concurrency());
}
}  // namespace

Passwords::Passwords(const HashingConfig& config)
    : config_(config), queue_(HashThreads(config.threads), config.queue, config.perAddress, config.waitMs) {
  // Picks the fastest Argon2 code for this processor and seeds the random
  // numbers; safe to repeat. Without it no password is hashed or checked.
  ready_ = sodium_init() >= 0;
  // A new key each start, so fingerprints neither survive a restart nor match between servers.
  if (ready_) randombytes_buf(key_, sizeof key_);
}

// 32-byte output under the 32-byte key; computed outside lock_ by its callers.
std::string Passwords::Fingerprint(const std::string& password) const {
  unsigned char out[32];
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                     key_, sizeof key_);
  return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

void Passwords::Remember(const std::string& account, const std::string& address, const std::string& password) {
  std::string print = Fingerprint(password);
  std::lock_guard<std::mutex> hold(lock_);
  // At the limit a new account empties the whole map rather than evicting one entry: with 100000
  // accounts held, the next new one leaves a map of one. An account already present is updated in
  // place.
  if (checked_.size() >= MaxRemembered && !checked_.count(account)) checked_.clear();
  Checked& c = checked_[account];
  c.print = std::move(print);
  // A repeated address keeps its place, though the fingerprint above is still replaced.
  if (std::find(c.addresses.begin(), c.addresses.end(), address) != c.addresses.end()) return;
  // With eight addresses held, a ninth drops the first one added.
  if (c.addresses.size() >= MaxAddresses) c.addresses.erase(c.addresses.begin());
  c.addresses.push_back(address);
}

void Passwords::Registered(const std::string& account, const std::string& address, const std::string& password) {
  Remember(account, address, password);
}

PasswordCheck Passwords::Remembered(const std::string& account, const std::string& password) {
  std::string print = Fingerprint(password);
  std::lock_guard<std::mutex> hold(lock_);
  auto it = checked_.find(account);
  // Compared with sodium_memcmp, whose time does not depend on where the fingerprints differ.
  if (it == checked_.end()) return PasswordCheck::Unknown;
  // An account's password never changes, so a different one is wrong.
  return sodium_memcmp(it->second.print.data(), print.data(), print.size()) == 0 ? PasswordCheck::Right
                                                                                 : PasswordCheck::Wrong;
}

bool Passwords::KnownAddress(const std::string& account, const std::string& address) {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = checked_.find(account);
  if (it == checked_.end()) return false;
  const std::vector<std::string>& a = it->second.addresses;
  return std::find(a.begin(), a.end(), address) != a.end();
}

PasswordCheck Passwords::Hash(const std::string& address, const std::string& password, std::string& hash) {
  // Leave is called only after Enter succeeded, and before rc is checked, so a failed hash still
  // frees its turn.
  if (!ready_ || !queue_.Enter(address)) return PasswordCheck::Busy;
  char out[crypto_pwhash_STRBYTES];
  int rc = crypto_pwhash_str_alg(out, password.data(), password.size(), config_.ops, config_.memory,
                                 crypto_pwhash_ALG_ARGON2ID13);
  queue_.Leave();
  // A hashing failure reports Busy, not Wrong: the password was never judged.
  if (rc != 0) return PasswordCheck::Busy;
  hash = out;
  return PasswordCheck::Right;
}

PasswordCheck Passwords::Verify(const std::string& account, const std::string& address, const std::string& hash,
                                const std::string& password) {
  if (!ready_) return PasswordCheck::Busy;
  PasswordCheck known = Remembered(account, password);
  // A right remembered password still refreshes the address list.
  if (known == PasswordCheck::Right) Remember(account, address, password);
  // A Wrong from memory returns without taking a queue turn or running Argon2id.
  if (known != PasswordCheck::Unknown) return known;
  if (!queue_.Enter(address)) return PasswordCheck::Busy;
  // The stored hash text carries its own salt and costs, so verifying ignores config_.ops and
  // memory; a malformed hash also comes back nonzero and reads as Wrong.
  int rc = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size());
  queue_.Leave();
  if (rc != 0) return PasswordCheck::Wrong;
  Remember(account, address, password);
  return PasswordCheck::Right;
}

}  // namespace server
