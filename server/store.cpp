#include "server/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <condition_variable>
#include <mutex>

#include "base/text.h"

namespace server {

namespace {

constexpr const char* Schema =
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
    " ON records(game, table_id, score DESC, timestamp, account);";

constexpr const char* FindAccountSql = "SELECT hash FROM accounts WHERE name = ?1";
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
constexpr const char* BestSql =
    "SELECT score, name, badges, timestamp, level, mode, flags, quit, bests, account"
    " FROM records WHERE game = ?1 AND table_id = ?2"
    " ORDER BY score DESC, timestamp, account LIMIT ?3";

std::string ColumnBytes(sqlite3_stmt* st, int col) {
  const void* p = sqlite3_column_blob(st, col);
  int n = sqlite3_column_bytes(st, col);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

void BindBytes(sqlite3_stmt* st, int index, const std::string& bytes) {
  sqlite3_bind_blob(st, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

}  // namespace

struct Store::Impl {
  // Writes go through db; look-ups through reader, which WAL lets read
  // while a write waits for the disk. One connection when the database is
  // in memory (a second would open another, empty one).
  sqlite3* db = nullptr;
  sqlite3* reader = nullptr;
  sqlite3_stmt* findAccount = nullptr;
  sqlite3_stmt* addAccount = nullptr;
  sqlite3_stmt* submit = nullptr;
  sqlite3_stmt* best = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  std::string error;
  mutable std::mutex errorLock;
  bool opened = false;
  std::mutex lock;
  std::mutex ownReadLock;
  std::mutex* readLock = &ownReadLock;

  void SetError(sqlite3* connection) {
    std::lock_guard<std::mutex> hold(errorLock);
    error = sqlite3_errmsg(connection);
  }

  // A submission waiting for its transaction.
  struct Pending {
    int game;
    int table;
    const std::string* account;
    const Scores* record;
    SubmitOutcome outcome;
    bool done;
  };
  std::mutex queueLock;
  std::condition_variable written;
  std::vector<Pending*> queue;
  bool writing = false;

  // Writes the batch in one transaction; each keeps Failed unless the
  // transaction committed.
  void WriteBatch(const std::vector<Pending*>& batch) {
    std::lock_guard<std::mutex> hold(lock);
    if (!Run(begin)) return;
    std::vector<SubmitOutcome> outcomes;
    for (const Pending* p : batch) {
      const Scores& r = *p->record;
      sqlite3_stmt* st = submit;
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
      if (!Run(st)) outcomes.push_back(SubmitOutcome::Failed);
      else outcomes.push_back(sqlite3_changes(db) == 1 ? SubmitOutcome::Stored : SubmitOutcome::Kept);
    }
    if (!Run(commit)) {
      Run(rollback);
      return;
    }
    for (std::size_t i = 0; i < batch.size(); i++) batch[i]->outcome = outcomes[i];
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
    if (!done) SetError(sqlite3_db_handle(st));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return done;
  }
};

Store::Store(const std::string& path) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  // Password hashes are inside: the file is the server's alone. SQLite
  // gives its log and index files the mode of the database file.
  if (path != ":memory:" && !path.empty()) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
      s.error = std::string("cannot open ") + path + ": " + std::strerror(errno);
      return;
    }
    close(fd);
  }
  if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    s.error = s.db ? sqlite3_errmsg(s.db) : "out of memory";
    return;
  }
  sqlite3_busy_timeout(s.db, 5000);
  // WAL lets a reader (a backup, the sqlite3 shell) look while the server
  // writes; FULL makes each answered submission survive a power cut too.
  char* message = nullptr;
  if (sqlite3_exec(s.db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, &message) !=
          SQLITE_OK ||
      sqlite3_exec(s.db, Schema, nullptr, nullptr, &message) != SQLITE_OK) {
    s.error = message ? message : sqlite3_errmsg(s.db);
    sqlite3_free(message);
    return;
  }
  if (path == ":memory:" || path.empty()) {
    s.reader = s.db;
    s.readLock = &s.lock;
  } else if (sqlite3_open_v2(path.c_str(), &s.reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
             SQLITE_OK) {
    s.error = s.reader ? sqlite3_errmsg(s.reader) : "out of memory";
    return;
  }
  sqlite3_busy_timeout(s.reader, 5000);
  s.opened = s.Prepare(s.reader, FindAccountSql, &s.findAccount) && s.Prepare(s.db, AddAccountSql, &s.addAccount) &&
             s.Prepare(s.db, SubmitSql, &s.submit) && s.Prepare(s.reader, BestSql, &s.best) &&
             s.Prepare(s.db, "BEGIN IMMEDIATE", &s.begin) && s.Prepare(s.db, "COMMIT", &s.commit) &&
             s.Prepare(s.db, "ROLLBACK", &s.rollback);
}

Store::~Store() {
  Impl& s = *impl_;
  for (sqlite3_stmt* st : {s.findAccount, s.addAccount, s.submit, s.best, s.begin, s.commit, s.rollback})
    sqlite3_finalize(st);
  // Closing the last connection checkpoints the log into the main file.
  if (s.reader != s.db) sqlite3_close(s.reader);
  sqlite3_close(s.db);
}

bool Store::ok() const { return impl_->opened; }

std::string Store::error() const {
  std::lock_guard<std::mutex> hold(impl_->errorLock);
  return impl_->error;
}

bool Store::FindAccount(const std::string& name, std::string& hash) {
  Impl& s = *impl_;
  if (!ok()) return false;
  std::lock_guard<std::mutex> hold(*s.readLock);
  BindBytes(s.findAccount, 1, name);
  int rc = sqlite3_step(s.findAccount);
  bool found = rc == SQLITE_ROW;
  if (found) hash = ColumnBytes(s.findAccount, 0);
  else if (rc != SQLITE_DONE) s.SetError(s.reader);
  sqlite3_reset(s.findAccount);
  sqlite3_clear_bindings(s.findAccount);
  return found;
}

bool Store::AddAccount(const std::string& name, const std::string& hash) {
  Impl& s = *impl_;
  if (!ok()) return false;
  std::lock_guard<std::mutex> hold(s.lock);
  BindBytes(s.addAccount, 1, name);
  sqlite3_bind_text(s.addAccount, 2, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
  return s.Run(s.addAccount) && sqlite3_changes(s.db) == 1;
}

SubmitOutcome Store::SubmitBest(int game, int table, const std::string& account, const Scores& r) {
  Impl& s = *impl_;
  if (!ok()) return SubmitOutcome::Failed;
  Impl::Pending mine{game, table, &account, &r, SubmitOutcome::Failed, false};
  std::unique_lock<std::mutex> queued(s.queueLock);
  s.queue.push_back(&mine);
  // Group commit: the first submitter to find no write under way writes
  // every submission queued so far in one transaction, so that many players
  // share one wait for the disk; the others sleep until theirs is written.
  while (!mine.done) {
    if (s.writing) {
      s.written.wait(queued);
      continue;
    }
    s.writing = true;
    std::vector<Impl::Pending*> batch;
    batch.swap(s.queue);
    queued.unlock();
    s.WriteBatch(batch);
    queued.lock();
    for (Impl::Pending* p : batch) p->done = true;
    s.writing = false;
    s.written.notify_all();
  }
  return mine.outcome;
}

bool Store::Best(int game, int table, int limit, std::vector<StoredRecord>& out) {
  Impl& s = *impl_;
  out.clear();
  if (!ok()) return false;
  std::lock_guard<std::mutex> hold(*s.readLock);
  sqlite3_stmt* st = s.best;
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
    for (int i = 1; i <= 30; i++) r.Best[static_cast<std::size_t>(i)] = ParseInt(FieldOf(bests, "|", i));
    row.account = ColumnBytes(st, 9);
    out.push_back(std::move(row));
  }
  bool done = rc == SQLITE_DONE;
  if (!done) {
    s.SetError(s.reader);
    out.clear();
  }
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return done;
}

}  // namespace server
