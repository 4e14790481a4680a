#include "server/postgres_store.h"

#include <endian.h>
#include <libpq-fe.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/text.h"
#include "server/group_commit.h"

namespace server {

namespace {

// Taken while the schema is created or brought up to date, so that servers
// starting together do it once (the number is "zorvel" in letters).
constexpr const char* SchemaLockSql = "SELECT pg_advisory_xact_lock(2617181522)";
constexpr const char* VersionTable = "CREATE TABLE IF NOT EXISTS schema_version(version integer NOT NULL)";
constexpr const char* ReadVersionSql = "SELECT coalesce(max(version), 0) FROM schema_version";
// The schema, one step per version: Migrations[n] brings version n to n + 1.
// Names are bytes as the game sends them (not always UTF-8), so bytea.
constexpr const char* Migrations[SchemaVersion] = {
    "CREATE TABLE accounts("
    " name bytea PRIMARY KEY, hash text NOT NULL,"
    " created bigint NOT NULL DEFAULT extract(epoch FROM now())::bigint);"
    "CREATE TABLE records("
    " game integer NOT NULL, table_id integer NOT NULL, account bytea NOT NULL,"
    " score bigint NOT NULL, name bytea NOT NULL, badges integer NOT NULL,"
    " \"timestamp\" bigint NOT NULL, level integer NOT NULL, mode integer NOT NULL,"
    " flags integer NOT NULL, quit integer NOT NULL, bests text NOT NULL,"
    " submitted bigint NOT NULL DEFAULT extract(epoch FROM now())::bigint,"
    " PRIMARY KEY(game, table_id, account));"
    "CREATE INDEX records_rank ON records(game, table_id, score DESC, \"timestamp\", account);",
};

// The statements every connection prepares, by name.
struct Statement {
  const char* name;
  const char* sql;
  int params;
};
constexpr Statement FindAccountSql{"find_account", "SELECT hash FROM accounts WHERE name = $1", 1};
constexpr Statement AddAccountSql{"add_account",
                                  "INSERT INTO accounts(name, hash) VALUES($1, $2) ON CONFLICT (name) DO NOTHING", 2};
// One statement, so that a record is kept or replaced atomically even when
// two servers submit for the same account and table at once: a higher
// score replaces the account's record, anything else leaves it alone.
constexpr Statement SubmitSql{
    "submit_best",
    "INSERT INTO records(game, table_id, account, score, name, badges, \"timestamp\", level, mode,"
    " flags, quit, bests)"
    " VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)"
    " ON CONFLICT (game, table_id, account) DO UPDATE SET"
    " score = excluded.score, name = excluded.name, badges = excluded.badges,"
    " \"timestamp\" = excluded.\"timestamp\", level = excluded.level, mode = excluded.mode,"
    " flags = excluded.flags, quit = excluded.quit, bests = excluded.bests,"
    " submitted = excluded.submitted"
    " WHERE excluded.score > records.score",
    12};
constexpr Statement BestSql{"best",
                            "SELECT score, name, badges, \"timestamp\", level, mode, flags, quit, bests, account"
                            " FROM records WHERE game = $1 AND table_id = $2"
                            " ORDER BY score DESC, \"timestamp\", account LIMIT $3",
                            3};
constexpr Statement BeginSql{"begin", "BEGIN", 0};
constexpr Statement CommitSql{"commit", "COMMIT", 0};
constexpr Statement RollbackSql{"rollback", "ROLLBACK", 0};
constexpr Statement Statements[] = {FindAccountSql, AddAccountSql, SubmitSql, BestSql, BeginSql, CommitSql, RollbackSql};

// A statement's parameters: numbers as text, bytes as binary.
class Params {
 public:
  Params& Number(std::int64_t v) {
    texts_.push_back(std::to_string(v));
    binary_.push_back(0);
    return *this;
  }
  Params& Bytes(const std::string& v) {
    texts_.push_back(v);
    binary_.push_back(1);
    return *this;
  }
  Params& Text(const std::string& v) {
    texts_.push_back(v);
    binary_.push_back(0);
    return *this;
  }
  // Pointers into the texts: valid while this object is not changed.
  void Fill(std::vector<const char*>& values, std::vector<int>& lengths) const {
    for (const std::string& t : texts_) {
      values.push_back(t.data());
      lengths.push_back(static_cast<int>(t.size()));
    }
  }
  const int* Formats() const { return binary_.data(); }
  int Count() const { return static_cast<int>(texts_.size()); }

 private:
  std::vector<std::string> texts_;
  std::vector<int> binary_;
};

// Results come back binary: integers in network order.
std::int64_t Integer(const PGresult* r, int row, int col) {
  const char* v = PQgetvalue(r, row, col);
  switch (PQgetlength(r, row, col)) {
    case 2: {
      std::uint16_t x;
      std::memcpy(&x, v, 2);
      return static_cast<std::int16_t>(be16toh(x));
    }
    case 4: {
      std::uint32_t x;
      std::memcpy(&x, v, 4);
      return static_cast<std::int32_t>(be32toh(x));
    }
    case 8: {
      std::uint64_t x;
      std::memcpy(&x, v, 8);
      return static_cast<std::int64_t>(be64toh(x));
    }
    default: return 0;
  }
}

std::string Bytes(const PGresult* r, int row, int col) {
  return std::string(PQgetvalue(r, row, col), static_cast<std::size_t>(PQgetlength(r, row, col)));
}

// One result, cleared when it goes.
struct Result {
  PGresult* r = nullptr;
  explicit Result(PGresult* result) : r(result) {}
  ~Result() { PQclear(r); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  bool Ok() const {
    ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
  }
};

class PostgresStore : public Store {
 public:
  ~PostgresStore() override {
    for (Connection& c : pool_) PQfinish(c.conn);
  }

  bool Open(const std::string& uri, int connections, std::string& error) {
    uri_ = uri;
    pool_.resize(static_cast<std::size_t>(connections < 1 ? 1 : connections));
    for (Connection& c : pool_) {
      if (!Ready(c, error)) return false;
      idle_.push_back(&c);
    }
    return true;
  }

  std::string error() const override {
    std::lock_guard<std::mutex> hold(errorLock_);
    return error_;
  }

  Lookup FindAccount(const std::string& name, std::string& hash) override {
    Lookup found = Lookup::Failed;
    Run(FindAccountSql, Params().Bytes(name), [&](const PGresult* r) {
      found = PQntuples(r) > 0 ? Lookup::Found : Lookup::Missing;
      if (found == Lookup::Found) hash = Bytes(r, 0, 0);
    });
    return found;
  }

  AddOutcome AddAccount(const std::string& name, const std::string& hash) override {
    AddOutcome outcome = AddOutcome::Failed;
    Run(AddAccountSql, Params().Bytes(name).Text(hash), [&](const PGresult* r) {
      outcome = std::strcmp(PQcmdTuples(const_cast<PGresult*>(r)), "1") == 0 ? AddOutcome::Added : AddOutcome::Taken;
    });
    return outcome;
  }

  SubmitOutcome SubmitBest(int game, int table, const std::string& account, const Scores& r) override {
    GroupCommit::Pending mine{game, table, &account, &r};
    return group_.Submit(mine, [this](const std::vector<GroupCommit::Pending*>& batch) { WriteBatch(batch); });
  }

  bool Best(int game, int table, int limit, std::vector<StoredRecord>& out) override {
    out.clear();
    return Run(BestSql, Params().Number(game).Number(table).Number(limit), [&](const PGresult* r) {
      for (int i = 0; i < PQntuples(r); i++) {
        StoredRecord row;
        Scores& s = row.record;
        s.Score = Integer(r, i, 0);
        s.Name = Bytes(r, i, 1);
        s.Badges = static_cast<std::int32_t>(Integer(r, i, 2));
        s.Timestamp = Integer(r, i, 3);
        s.Level = static_cast<std::int32_t>(Integer(r, i, 4));
        s.GameMode = static_cast<std::int32_t>(Integer(r, i, 5));
        s.GameFlags = static_cast<std::int32_t>(Integer(r, i, 6));
        s.Quit = static_cast<std::int32_t>(Integer(r, i, 7));
        const std::string bests = Bytes(r, i, 8);
        for (int k = 1; k <= 30; k++) s.Best[static_cast<std::size_t>(k)] = ParseInt(FieldOf(bests, "|", k));
        row.account = Bytes(r, i, 9);
        out.push_back(std::move(row));
      }
    });
  }

 private:
  struct Connection {
    PGconn* conn = nullptr;
    // Its statements are prepared (they are lost with the session).
    bool prepared = false;
  };

  void SetError(const std::string& text) {
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    for (char& ch : line)
      if (ch == '\n') ch = ' ';
    std::lock_guard<std::mutex> hold(errorLock_);
    error_ = line;
  }

  // Makes the connection usable: opened (again, when it was lost) and its
  // statements prepared; the first one also brings the schema up to date.
  bool Ready(Connection& c, std::string& error) {
    if (c.conn && PQstatus(c.conn) == CONNECTION_OK && c.prepared) return true;
    if (c.conn && PQstatus(c.conn) != CONNECTION_OK) {
      PQfinish(c.conn);
      c.conn = nullptr;
    }
    if (!c.conn) {
      c.prepared = false;
      // The URI's own settings come last and win.
      const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
      const char* values[] = {"10", "zorvel-server", uri_.c_str(), nullptr};
      c.conn = PQconnectdbParams(keys, values, 1);
      if (!c.conn || PQstatus(c.conn) != CONNECTION_OK) {
        error = c.conn ? PQerrorMessage(c.conn) : "out of memory";
        return false;
      }
      // Notices ("table already exists, skipping") are no news; libpq
      // would print them on standard error.
      PQsetNoticeProcessor(c.conn, [](void*, const char*) {}, nullptr);
      if (!migrated_ && !Migrate(c.conn, error)) return false;
      migrated_ = true;
    }
    for (const Statement& s : Statements) {
      Result r(PQprepare(c.conn, s.name, s.sql, s.params, nullptr));
      if (!r.Ok()) {
        error = PQerrorMessage(c.conn);
        return false;
      }
    }
    c.prepared = true;
    return true;
  }

  static bool Command(PGconn* conn, const char* sql, std::string& error) {
    Result r(PQexec(conn, sql));
    if (r.Ok()) return true;
    error = PQerrorMessage(conn);
    return false;
  }

  // Brings the schema to SchemaVersion in one transaction, under a lock
  // that servers starting at once take in turn; refuses a newer one.
  static bool Migrate(PGconn* conn, std::string& error) {
    if (!Command(conn, "BEGIN", error)) return false;
    int version = -1;
    if (Command(conn, SchemaLockSql, error) && Command(conn, VersionTable, error)) {
      Result r(PQexec(conn, ReadVersionSql));
      if (r.Ok() && PQntuples(r.r) == 1) version = static_cast<int>(ParseInt(PQgetvalue(r.r, 0, 0)));
      else error = PQerrorMessage(conn);
    }
    return FinishMigration(version, Migrations,
                           [conn](const char* sql, std::string& e) { return Command(conn, sql, e); }, error);
  }

  // Runs a prepared statement on the connection and hands its result to
  // read; false with error set when the database failed.
  template <typename Read>
  static bool Exec(Connection& c, const Statement& s, const Params& params, Read read, std::string& error) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    params.Fill(values, lengths);
    Result r(PQexecPrepared(c.conn, s.name, params.Count(), values.data(), lengths.data(), params.Formats(), 1));
    if (!r.Ok()) {
      error = PQerrorMessage(c.conn);
      return false;
    }
    read(r.r);
    return true;
  }

  // Runs a prepared statement on an idle connection. A lost connection
  // fails this request and is opened again for the next.
  template <typename Read>
  bool Run(const Statement& s, const Params& params, Read read) {
    Connection* c = Borrow();
    std::string error;
    bool ok = Ready(*c, error) && Exec(*c, s, params, read, error);
    if (!ok) SetError(error.empty() ? "the database failed" : error);
    GiveBack(c);
    return ok;
  }

  // Writes the batch in one transaction; each keeps Failed unless the
  // transaction committed.
  void WriteBatch(const std::vector<GroupCommit::Pending*>& batch) {
    Connection* c = Borrow();
    std::string error;
    auto none = [](const PGresult*) {};
    std::vector<SubmitOutcome> outcomes;
    bool ok = Ready(*c, error) && Exec(*c, BeginSql, Params(), none, error);
    const bool begun = ok;
    for (const GroupCommit::Pending* p : batch) {
      if (!ok) break;
      const Scores& r = *p->record;
      Params params;
      params.Number(p->game).Number(p->table).Bytes(*p->account).Number(r.Score).Bytes(r.Name).Number(r.Badges);
      params.Number(r.Timestamp).Number(r.Level).Number(r.GameMode).Number(r.GameFlags).Number(r.Quit);
      params.Text(BestsLine(r));
      ok = Exec(*c, SubmitSql, params, [&](const PGresult* result) {
        outcomes.push_back(std::strcmp(PQcmdTuples(const_cast<PGresult*>(result)), "1") == 0 ? SubmitOutcome::Stored
                                                                                              : SubmitOutcome::Kept);
      }, error);
    }
    ok = ok && Exec(*c, CommitSql, Params(), none, error);
    if (ok) {
      for (std::size_t i = 0; i < batch.size(); i++) batch[i]->outcome = outcomes[i];
    } else {
      SetError(error.empty() ? "the database failed" : error);
      std::string ignored;
      if (begun && PQstatus(c->conn) == CONNECTION_OK) Exec(*c, RollbackSql, Params(), none, ignored);
    }
    GiveBack(c);
  }

  Connection* Borrow() {
    std::unique_lock<std::mutex> hold(poolLock_);
    freed_.wait(hold, [this] { return !idle_.empty(); });
    Connection* c = idle_.back();
    idle_.pop_back();
    return c;
  }

  void GiveBack(Connection* c) {
    {
      std::lock_guard<std::mutex> hold(poolLock_);
      idle_.push_back(c);
    }
    freed_.notify_one();
  }

  std::string uri_;
  bool migrated_ = false;
  std::vector<Connection> pool_;
  std::mutex poolLock_;
  std::condition_variable freed_;
  std::vector<Connection*> idle_;
  mutable std::mutex errorLock_;
  std::string error_;
  GroupCommit group_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& uri, int connections, std::string& error) {
  auto store = std::make_unique<PostgresStore>();
  if (!store->Open(uri, connections, error)) {
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return nullptr;
  }
  return store;
}

}  // namespace server
