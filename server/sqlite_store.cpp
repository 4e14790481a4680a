/*
 * Implements the Store interface on SQLite. Open makes the file private, opens a writing
 * connection, switches it to WAL and migrates the schema, then opens a second, read-only
 * connection and prepares each statement once for reuse. FindAccount and Best run on the reader
 * under readLock_, while AddAccount and batched submissions run on the writer under lock_. For an
 * in-memory database both are one connection sharing lock_. SubmitBest hands its record to
 * GroupCommit, which writes batches through WriteBatch in one transaction each. BackUpSqlite
 * copies a live database page by page into a private side file and renames it into place.
 */
#include "server/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/text.h"
#include "server/group_commit.h"

namespace server {

namespace {

// The table keeps one row at a time, because each migration step deletes it and inserts the new
// version. Migrate reads max(version), so an empty table reads as version 0.
constexpr const char* VersionTable = "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)";
// The schema, one step per version: Migrations[n] brings version n to
// n + 1. Databases made before the version was kept hold the tables of
// version 1 and no version row; the first step leaves their tables alone.
constexpr const char* Migrations[SchemaVersion] = {
    "CREATE TABLE IF NOT EXISTS accounts("
    " name BLOB PRIMARY KEY, hash TEXT NOT NULL, created INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS records("
    " game INTEGER NOT NULL, table_id INTEGER NOT NULL, account BLOB NOT NULL,"
    " score INTEGER NOT NULL, name BLOB NOT NULL, badges INTEGER NOT NULL,"
    " timestamp INTEGER NOT NULL, level INTEGER NOT NULL, mode INTEGER NOT NULL,"
    " flags INTEGER NOT NULL, quit INTEGER NOT NULL, bests TEXT NOT NULL,"
    " submitted INTEGER NOT NULL,"
    " PRIMARY KEY(game, table_id, account));"
    "CREATE INDEX IF NOT EXISTS records_rank"
    " ON records(game, table_id, score DESC, timestamp, account);",
};

constexpr const char* ReadVersionSql = "SELECT max(version) FROM schema_version";
constexpr const char* FindAccountSql = "SELECT hash FROM accounts WHERE name = ?1";
// INSERT OR IGNORE turns a name already present into zero changed rows rather than an error, and
// AddAccount reports that as Taken.
constexpr const char* AddAccountSql =
    "INSERT OR IGNORE INTO accounts(name, hash, created) VALUES(?1, ?2, strftime('%s','now'))";
// One statement, so that a record is kept or replaced atomically: a higher
// score replaces the account's record, anything else leaves it alone.
constexpr const char* SubmitSql =
    "INSERT INTO records(game, table_id, account, score, name, badges, timestamp, level, mode,"
    " flags, quit, bests, submitted)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, strftime('%s','now'))"
    " ON CONFLICT(game, table_id, account) DO UPDATE SET"
    " score = excluded.score, name = excluded.name, badges = excluded.badges,"
    " timestamp = excluded.timestamp, level = excluded.level, mode = excluded.mode,"
    " flags = excluded.flags, quit = excluded.quit, bests = excluded.bests,"
    " submitted = excluded.submitted"
    " WHERE excluded.score > records.score";
// The ordering uses the same columns as the records_rank index. Ties on score go to the earlier
// timestamp, then to the account bytes, so a table's order is fixed even among equal records.
constexpr const char* BestSql =
    "SELECT score, name, badges, timestamp, level, mode, flags, quit, bests, account"
    " FROM records WHERE game = ?1 AND table_id = ?2"
    " ORDER BY score DESC, timestamp, account LIMIT ?3";

// Reads the column as raw bytes, so a name holding any byte value, zero included, comes back
// whole. A NULL column gives a null pointer and so an empty string.
std::string ColumnBytes(sqlite3_stmt* st, int col) {
  const void* p = sqlite3_column_blob(st, col);
  int n = sqlite3_column_bytes(st, col);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

// Binds as BLOB rather than text, so names compare byte for byte. SQLITE_TRANSIENT makes SQLite
// copy the bytes, so the string need not outlive the step.
void BindBytes(sqlite3_stmt* st, int index, const std::string& bytes) {
  sqlite3_bind_blob(st, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// An empty path is treated like ":memory:": it gets no private file and only one connection in
// Open.
bool InMemory(const std::string& path) { return path.empty() || path == ":memory:"; }

// Creates the file when missing, for the server alone: password hashes are
// inside. SQLite gives its log and index files the mode of the database.
bool CreatePrivate(const std::string& path, std::string& error) {
  // The 0600 mode applies only when the file is created; an existing file keeps its mode. The
  // descriptor is closed at once, because the file only has to exist before SQLite opens it.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  return true;
}

// Runs SQL without parameters (the schema steps); false with error set.
bool Exec(sqlite3* db, const std::string& sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  // sqlite3_exec may leave no message of its own, so the connection's last error is used instead.
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Brings the schema to SchemaVersion in one transaction; refuses a newer
// one.
bool Migrate(sqlite3* db, std::string& error) {
  // BEGIN IMMEDIATE takes the write lock before the version is read. Two servers starting on one
  // file therefore cannot both run the same step.
  if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
  // A value of -1 tells FinishMigration that the read failed, and it then rolls back without
  // running any step.
  int version = -1;
  sqlite3_stmt* st = nullptr;
  if (Exec(db, VersionTable, error) && sqlite3_prepare_v2(db, ReadVersionSql, -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    version = sqlite3_column_type(st, 0) == SQLITE_NULL ? 0 : sqlite3_column_int(st, 0);
  else if (error.empty())
    error = sqlite3_errmsg(db);
  // Finalizing a null statement is harmless, so this line also runs when prepare failed.
  sqlite3_finalize(st);
  // FinishMigration commits or rolls back the transaction begun above, running each step through
  // Exec on this connection.
  return FinishMigration(version, Migrations, [db](const char* sql, std::string& e) { return Exec(db, sql, e); },
                         error);
}

class SqliteStore : public Store {
 public:
  // Statements are finalized first, because sqlite3_close refuses a connection that still has live
  // statements. Null statements from a failed Open are simply skipped.
  ~SqliteStore() override {
    for (sqlite3_stmt* st : {findAccount_, addAccount_, submit_, best_, begin_, commit_, rollback_})
      sqlite3_finalize(st);
    // Closing the last connection checkpoints the log into the main file.
    if (reader_ != db_) sqlite3_close(reader_);
    sqlite3_close(db_);
  }

  bool Open(const std::string& path, std::string& error) {
    if (!InMemory(path) && !CreatePrivate(path, error)) return false;
    // NOMUTEX drops SQLite's own per-connection locking. The class's mutexes then keep each
    // connection to one thread at a time.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // A handle may be returned even on failure, and the destructor closes it. A null handle
      // means SQLite could not allocate one.
      error = db_ ? sqlite3_errmsg(db_) : "out of memory";
      return false;
    }
    // A step waits up to 5 seconds for a lock held by another connection or process before it
    // reports busy.
    sqlite3_busy_timeout(db_, 5000);
    // WAL lets a reader (a backup, the sqlite3 shell) look while the
    // server writes; FULL makes each answered submission survive a power
    // cut too.
    if (!Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", error) || !Migrate(db_, error))
      return false;
    // One connection when the database is in memory (a second would open
    // another, empty one).
    if (InMemory(path)) {
      // The shared connection must also share the writer's mutex, or a look-up and a batch write
      // could use it at the same time.
      reader_ = db_;
      readLock_ = &lock_;
    } else if (sqlite3_open_v2(path.c_str(), &reader_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
               SQLITE_OK) {
      error = reader_ ? sqlite3_errmsg(reader_) : "out of memory";
      return false;
    }
    sqlite3_busy_timeout(reader_, 5000);
    // Each statement is prepared on the connection that runs it: look-ups on reader_, and writes
    // and transaction control on db_. If any prepare fails, the destructor still finalizes the
    // statements that succeeded.
    if (Prepare(reader_, FindAccountSql, &findAccount_) && Prepare(db_, AddAccountSql, &addAccount_) &&
        Prepare(db_, SubmitSql, &submit_) && Prepare(reader_, BestSql, &best_) &&
        Prepare(db_, "BEGIN IMMEDIATE", &begin_) && Prepare(db_, "COMMIT", &commit_) &&
        Prepare(db_, "ROLLBACK", &rollback_))
      return true;
    // Prepare left its reason in error_, and this copies it out to the caller.
    error = this->error();
    return false;
  }

  std::string error() const override {
    // Any thread that fails writes error_, so both reading and writing it take errorLock_.
    std::lock_guard<std::mutex> hold(errorLock_);
    return error_;
  }

  Lookup FindAccount(const std::string& name, std::string& hash) override {
    // The statement object is shared, so binding, stepping and resetting all happen under one
    // lock. For an in-memory database this is lock_, which also orders reads against writes.
    std::lock_guard<std::mutex> hold(*readLock_);
    BindBytes(findAccount_, 1, name);
    int rc = sqlite3_step(findAccount_);
    // Only one step is taken: name is the primary key, so there is at most one row.
    Lookup found = rc == SQLITE_ROW ? Lookup::Found : rc == SQLITE_DONE ? Lookup::Missing : Lookup::Failed;
    if (found == Lookup::Found) hash = ColumnBytes(findAccount_, 0);
    if (found == Lookup::Failed) SetError(reader_);
    // Reset and clearing the bindings return the shared statement to a clean state for the next
    // caller, whatever the outcome was.
    sqlite3_reset(findAccount_);
    sqlite3_clear_bindings(findAccount_);
    return found;
  }

  AddOutcome AddAccount(const std::string& name, const std::string& hash) override {
    std::lock_guard<std::mutex> hold(lock_);
    BindBytes(addAccount_, 1, name);
    sqlite3_bind_text(addAccount_, 2, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
    if (!Run(addAccount_)) return AddOutcome::Failed;
    // With INSERT OR IGNORE, one changed row means this call inserted the account, and zero means
    // the name already existed.
    return sqlite3_changes(db_) == 1 ? AddOutcome::Added : AddOutcome::Taken;
  }

  SubmitOutcome SubmitBest(int game, int table, const std::string& account, const Scores& r) override {
    // mine points at account and r rather than copying them. WriteBatch reads the record through
    // these pointers and writes the outcome back into the Pending.
    GroupCommit::Pending mine{game, table, &account, &r};
    return group_.Submit(mine, [this](const std::vector<GroupCommit::Pending*>& batch) { WriteBatch(batch); });
  }

  bool Best(int game, int table, int limit, std::vector<StoredRecord>& out) override {
    // out is cleared first, so a failure never leaves rows from an earlier call behind.
    out.clear();
    std::lock_guard<std::mutex> hold(*readLock_);
    sqlite3_stmt* st = best_;
    sqlite3_bind_int(st, 1, game);
    sqlite3_bind_int(st, 2, table);
    sqlite3_bind_int(st, 3, limit);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      StoredRecord row;
      Scores& r = row.record;
      r.Score = sqlite3_column_int64(st, 0);
      r.Name = ColumnBytes(st, 1);
      r.Badges = sqlite3_column_int(st, 2);
      r.Timestamp = sqlite3_column_int64(st, 3);
      r.Level = sqlite3_column_int(st, 4);
      r.GameMode = sqlite3_column_int(st, 5);
      r.GameFlags = sqlite3_column_int(st, 6);
      r.Quit = sqlite3_column_int(st, 7);
      const std::string bests = ColumnBytes(st, 8);
      // Field i of the stored bests text goes to Best[i] for i from 1 to 30; Best[0] is not set
      // here.
      for (int i = 1; i <= 30; i++) r.Best[static_cast<std::size_t>(i)] = ParseInt(FieldOf(bests, "|", i));
      row.account = ColumnBytes(st, 9);
      out.push_back(std::move(row));
    }
    // Any result other than SQLITE_DONE, such as a busy or failed step, ends the loop. The partial
    // rows are then dropped, so the caller gets false with out empty.
    bool done = rc == SQLITE_DONE;
    if (!done) {
      SetError(reader_);
      out.clear();
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return done;
  }

 private:
  void SetError(sqlite3* connection) {
    std::lock_guard<std::mutex> hold(errorLock_);
    error_ = sqlite3_errmsg(connection);
  }

  bool Prepare(sqlite3* connection, const char* sql, sqlite3_stmt** st) {
    if (sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK) return true;
    SetError(connection);
    return false;
  }

  // Runs a statement that returns no rows and resets it; false on failure.
  bool Run(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    bool done = rc == SQLITE_DONE;
    // sqlite3_db_handle finds the statement's own connection, so the message comes from whichever
    // of db_ or reader_ ran it.
    if (!done) SetError(sqlite3_db_handle(st));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return done;
  }

  // Writes the batch in one transaction; each keeps Failed unless the
  // transaction committed.
  void WriteBatch(const std::vector<GroupCommit::Pending*>& batch) {
    // Holding lock_ for the whole transaction keeps AddAccount's statements from landing inside
    // it.
    std::lock_guard<std::mutex> hold(lock_);
    // If BEGIN fails, nothing is written and each Pending keeps the outcome it came with.
    if (!Run(begin_)) return;
    std::vector<SubmitOutcome> outcomes;
    for (const GroupCommit::Pending* p : batch) {
      const Scores& r = *p->record;
      sqlite3_stmt* st = submit_;
      sqlite3_bind_int(st, 1, p->game);
      sqlite3_bind_int(st, 2, p->table);
      BindBytes(st, 3, *p->account);
      sqlite3_bind_int64(st, 4, r.Score);
      BindBytes(st, 5, r.Name);
      sqlite3_bind_int(st, 6, r.Badges);
      sqlite3_bind_int64(st, 7, r.Timestamp);
      sqlite3_bind_int(st, 8, r.Level);
      sqlite3_bind_int(st, 9, r.GameMode);
      sqlite3_bind_int(st, 10, r.GameFlags);
      sqlite3_bind_int(st, 11, r.Quit);
      const std::string bests = BestsLine(r);
      sqlite3_bind_text(st, 12, bests.data(), static_cast<int>(bests.size()), SQLITE_TRANSIENT);
      // A failing record does not stop the batch. Otherwise, because of the conflict clause's
      // WHERE, a score that is not higher changes no row (Kept), while an insert or replacement
      // changes one (Stored).
      if (!Run(st)) outcomes.push_back(SubmitOutcome::Failed);
      else outcomes.push_back(sqlite3_changes(db_) == 1 ? SubmitOutcome::Stored : SubmitOutcome::Kept);
    }
    // If COMMIT fails, the writes are rolled back and no outcome is copied out, so Stored is never
    // reported for a write that was undone.
    if (!Run(commit_)) {
      Run(rollback_);
      return;
    }
    // outcomes holds exactly one entry per batch member, in the same order.
    for (std::size_t i = 0; i < batch.size(); i++) batch[i]->outcome = outcomes[i];
  }

  // Writes go through db_; look-ups through reader_.
  sqlite3* db_ = nullptr;
  // For an in-memory database reader_ equals db_, and the destructor then closes that connection
  // only once.
  sqlite3* reader_ = nullptr;
  sqlite3_stmt* findAccount_ = nullptr;
  sqlite3_stmt* addAccount_ = nullptr;
  sqlite3_stmt* submit_ = nullptr;
  sqlite3_stmt* best_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  std::string error_;
  mutable std::mutex errorLock_;
  std::mutex lock_;
  std::mutex ownReadLock_;
  // This points at ownReadLock_, or at lock_ when the reader is the writing connection.
  std::mutex* readLock_ = &ownReadLock_;
  GroupCommit group_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, std::string& error) {
  auto store = std::make_unique<SqliteStore>();
  // On failure the store is destroyed here, which finalizes whatever was prepared and closes any
  // connection that was opened.
  if (!store->Open(path, error)) return nullptr;
  return store;
}

bool BackUpSqlite(const std::string& path, const std::string& to, std::string& error) {
  sqlite3* from = nullptr;
  sqlite3* copy = nullptr;
  // Writing to a side file means a half-made copy never sits at to.
  const std::string partial = to + ".partial";
  bool ok = false;
  // A backup holds the password hashes too.
  std::remove(partial.c_str());
  if (sqlite3_open_v2(path.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open " + path + ": " + (from ? sqlite3_errmsg(from) : "out of memory");
  } else if (CreatePrivate(partial, error)) {
    if (sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      error = "cannot write " + partial + ": " + (copy ? sqlite3_errmsg(copy) : "out of memory");
    } else if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", from, "main")) {
      // Page by page; a writer holding the database for a moment makes
      // the copy wait, and a write between steps makes it start over.
      int rc;
      // Copies 256 pages per step. BUSY and LOCKED are retried after 20 ms, any other code ends
      // the loop, and only DONE counts as success.
      while ((rc = sqlite3_backup_step(backup, 256)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        if (rc != SQLITE_OK) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      sqlite3_backup_finish(backup);
      ok = rc == SQLITE_DONE;
      if (!ok) error = "backup of " + path + " failed: " + sqlite3_errmsg(copy);
    } else {
      error = "backup of " + path + " failed: " + sqlite3_errmsg(copy);
    }
  }
  // Closing a null connection is a no-op, so both are closed on every path.
  sqlite3_close(copy);
  sqlite3_close(from);
  // rename replaces to in one step within one file system, so a reader finds either the old backup
  // or the whole new one.
  if (ok && std::rename(partial.c_str(), to.c_str()) != 0) {
    error = "cannot rename " + partial + " to " + to + ": " + std::strerror(errno);
    ok = false;
  }
  // On any failure, the rename's included, the partial file is removed.
  if (!ok) std::remove(partial.c_str());
  return ok;
}

}  // namespace server
