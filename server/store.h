#pragma once
// The score server's storage: accounts with their password hashes, and each
// account's best record per game and table, in one SQLite file. Every
// statement is prepared once and bound; one connection serves all threads
// in turn.
#include <memory>
#include <string>
#include <vector>

#include "scores/records.h"

namespace server {

// A record as stored, with the account it came from.
struct StoredRecord {
  Scores record;
  std::string account;
};

// What Store::SubmitBest did with a record.
enum class SubmitOutcome { Stored, Kept, Failed };

class Store {
 public:
  // Opens (creating when missing) the database file; ok() says whether it
  // worked, error() why not or why the last statement failed.
  explicit Store(const std::string& path);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  bool ok() const;
  std::string error() const;

  // The stored hash of an account; false when the account is unknown (or
  // the database failed, which error() then says).
  bool FindAccount(const std::string& name, std::string& hash);
  // Adds an account; false when the name is taken (or on failure).
  bool AddAccount(const std::string& name, const std::string& hash);

  // Keeps record as the account's record for its game and table when there
  // is none yet or it scores higher than the one kept.
  SubmitOutcome SubmitBest(int game, int table, const std::string& account, const Scores& record);

  // The best limit records of a table, highest score first; earlier games
  // first among equal scores. False (with out empty) when the database
  // failed.
  bool Best(int game, int table, int limit, std::vector<StoredRecord>& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
