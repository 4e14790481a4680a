#pragma once
// The score server's storage: accounts with their password hashes, and each
// account's best record per game and table. Two back ends answer to the
// same interface: an SQLite file (sqlite_store.h), the default, and a
// PostgreSQL database (postgres_store.h) that several servers can share.
// Both keep a schema version in the database, create or bring the schema
// up to date at start, and refuse a database of a newer version.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scores/records.h"

namespace server {

// The version of the tables this program reads and writes.
constexpr int SchemaVersion = 1;

// One statement run inside a migration's transaction by a back end; false,
// with error set, when it failed.
using RunSql = std::function<bool(const char* sql, std::string& error)>;
// The part of a migration both back ends share. The caller has begun the
// transaction and read the version the database holds (-1 when it could
// not, with error set). A newer version than SchemaVersion is refused;
// otherwise migrations[version] .. migrations[SchemaVersion - 1] run, each
// followed by its new version row, and the transaction commits. On any
// failure it is rolled back and error says why.
bool FinishMigration(int version, const char* const migrations[], const RunSql& run, std::string& error);

// A record as stored, with the account it came from.
struct StoredRecord {
  Scores record;
  std::string account;
};

enum class Lookup { Found, Missing, Failed };
enum class AddOutcome { Added, Taken, Failed };
// What Store::SubmitBest did with a record.
enum class SubmitOutcome { Stored, Kept, Failed };

class Store {
 public:
  virtual ~Store() = default;

  // Why the last operation that failed did (for the log).
  virtual std::string error() const = 0;

  // The stored hash of an account.
  virtual Lookup FindAccount(const std::string& name, std::string& hash) = 0;
  // Adds an account, unless the name is taken: of two servers or threads
  // adding the same name at once, exactly one gets Added.
  virtual AddOutcome AddAccount(const std::string& name, const std::string& hash) = 0;

  // Keeps record as the account's record for its game and table when there
  // is none yet or it scores higher than the one kept, in one atomic step.
  virtual SubmitOutcome SubmitBest(int game, int table, const std::string& account, const Scores& record) = 0;

  // The best limit records of a table, highest score first; earlier games
  // first among equal scores, then by account. False (with out empty) when
  // the database failed.
  virtual bool Best(int game, int table, int limit, std::vector<StoredRecord>& out) = 0;
};

// Whether where (a --db value) names a PostgreSQL database, as a
// postgresql:// or postgres:// connection URI, rather than an SQLite file.
bool IsPostgres(const std::string& where);

}  // namespace server
