#include "server/store.h"

#include <sqlite3.h>

#include <mutex>

#include "core/text.h"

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
  sqlite3* db = nullptr;
  sqlite3_stmt* findAccount = nullptr;
  sqlite3_stmt* addAccount = nullptr;
  sqlite3_stmt* submit = nullptr;
  sqlite3_stmt* best = nullptr;
  std::string error;
  bool opened = false;
  std::mutex lock;

  bool Prepare(const char* sql, sqlite3_stmt** st) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
  }

  // Runs a statement that returns no rows and resets it; false on failure.
  bool Run(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    bool done = rc == SQLITE_DONE;
    if (!done) error = sqlite3_errmsg(db);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return done;
  }
};

Store::Store(const std::string& path) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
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
  s.opened = s.Prepare(FindAccountSql, &s.findAccount) && s.Prepare(AddAccountSql, &s.addAccount) &&
             s.Prepare(SubmitSql, &s.submit) && s.Prepare(BestSql, &s.best);
}

Store::~Store() {
  Impl& s = *impl_;
  for (sqlite3_stmt* st : {s.findAccount, s.addAccount, s.submit, s.best}) sqlite3_finalize(st);
  // Closing the last connection checkpoints the log into the main file.
  sqlite3_close(s.db);
}

bool Store::ok() const { return impl_->opened; }

const std::string& Store::error() const { return impl_->error; }

bool Store::FindAccount(const std::string& name, std::string& hash) {
  Impl& s = *impl_;
  if (!ok()) return false;
  std::lock_guard<std::mutex> hold(s.lock);
  BindBytes(s.findAccount, 1, name);
  int rc = sqlite3_step(s.findAccount);
  bool found = rc == SQLITE_ROW;
  if (found) hash = ColumnBytes(s.findAccount, 0);
  else if (rc != SQLITE_DONE) s.error = sqlite3_errmsg(s.db);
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
  std::lock_guard<std::mutex> hold(s.lock);
  sqlite3_stmt* st = s.submit;
  sqlite3_bind_int(st, 1, game);
  sqlite3_bind_int(st, 2, table);
  BindBytes(st, 3, account);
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
  if (!s.Run(st)) return SubmitOutcome::Failed;
  return sqlite3_changes(s.db) == 1 ? SubmitOutcome::Stored : SubmitOutcome::Kept;
}

bool Store::Best(int game, int table, int limit, std::vector<StoredRecord>& out) {
  Impl& s = *impl_;
  out.clear();
  if (!ok()) return false;
  std::lock_guard<std::mutex> hold(s.lock);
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
    s.error = sqlite3_errmsg(s.db);
    out.clear();
  }
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return done;
}

}  // namespace server
