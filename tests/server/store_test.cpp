// The score server's storage, the same cases against both back ends.
#include "server/store.h"

#include <libpq-fe.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "server/open_store.h"
#include "server/sqlite_store.h"
#include "server_test_support.h"

namespace {

using namespace servertest;

// Fixture for the store cases; each TEST_P gets its back end from GetParam() and builds a fresh
// TestDatabase from it.
class ServerStore : public BothBackends {
 protected:
  // Opens a store on the test database. With an error pointer the message is handed back and
  // nothing is expected, so a test can check a refused open. Without one, a failed open fails the
  // test with the store's message.
  std::unique_ptr<server::Store> Open(const TestDatabase& db, std::string* error = nullptr) {
    std::string e;
    auto store = server::OpenStore(db.where, e, 4);
    if (error) *error = e;
    else EXPECT_TRUE(store) << e;
    return store;
  }
};
ON_BOTH_BACKENDS(ServerStore);

// MakeRecord plus a level, so cases can tell records apart by level as well as by score.
Scores Record(std::int64_t score, const std::string& name, std::int64_t timestamp, int level = 0) {
  Scores r = MakeRecord(score, name, timestamp);
  r.Level = level;
  return r;
}

TEST_P(ServerStore, KeepsAccountsAndEachAccountsBestRecord) {
  TestDatabase db(GetParam());
  auto store = Open(db);
  ASSERT_TRUE(store);
  std::string hash;
  // An absent name is Missing, which is a different outcome from Failed.
  EXPECT_EQ(store->FindAccount("alice", hash), server::Lookup::Missing);
  EXPECT_EQ(store->AddAccount("alice", "$argon2id$one"), server::AddOutcome::Added);
  // A second add of a taken name leaves the first hash in place, as the later lookup checks.
  EXPECT_EQ(store->AddAccount("alice", "$argon2id$two"), server::AddOutcome::Taken);
  // Names are bytes, not text: Latin-1 and letter case are kept apart.
  EXPECT_EQ(store->AddAccount("Alice", "$argon2id$three"), server::AddOutcome::Added);
  // These two bytes are not valid UTF-8, so names are stored and compared as raw bytes.
  EXPECT_EQ(store->AddAccount("al\xa7\xff", "$argon2id$four"), server::AddOutcome::Added);
  ASSERT_EQ(store->FindAccount("alice", hash), server::Lookup::Found);
  EXPECT_EQ(hash, "$argon2id$one");
  ASSERT_EQ(store->FindAccount("al\xa7\xff", hash), server::Lookup::Found);
  EXPECT_EQ(hash, "$argon2id$four");

  // Every field comes back as it went in, the extremes included.
  Scores full = Record(INT64_MAX / 2, "N\xa7me \xff", 10000LL * 32140800);
  full.Badges = 65535;
  full.GameMode = -1;
  full.GameFlags = 999999;
  full.Quit = 1;
  // Fills Best entries 1 to 30; entry 0 keeps its default.
  for (int i = 1; i <= 30; i++) full.Best[static_cast<std::size_t>(i)] = INT32_MAX - i;
  struct Step {
    int game, table;
    std::string account;
    Scores record;
    server::SubmitOutcome outcome;
  };
  // A submit is Stored only when its score is strictly above that account's best on the same game
  // and table; 400 and an equal 500 are Kept. Game 214 table 100 and game 215 are separate boards.
  const std::vector<Step> steps = {
      {214, 0, "alice", Record(500, "A", 30), server::SubmitOutcome::Stored},
      {214, 0, "alice", Record(400, "A lower", 40), server::SubmitOutcome::Kept},
      {214, 0, "alice", Record(500, "A equal", 50), server::SubmitOutcome::Kept},
      {214, 0, "Alice", Record(500, "B", 20), server::SubmitOutcome::Stored},
      {214, 0, "al\xa7\xff", Record(500, "C", 20), server::SubmitOutcome::Stored},
      {214, 0, "bob", Record(900, "D", 90), server::SubmitOutcome::Stored},
      {214, 0, "alice", Record(600, "A higher", 60), server::SubmitOutcome::Stored},
      {214, 100, "alice", Record(1, "other table", 1, 1), server::SubmitOutcome::Stored},
      {215, 0, "alice", full, server::SubmitOutcome::Stored},
  };
  for (const Step& s : steps)
    EXPECT_EQ(store->SubmitBest(s.game, s.table, s.account, s.record), s.outcome) << s.record.Name;

  // Highest first; among equal scores the earlier game, then the account.
  std::vector<server::StoredRecord> rows;
  ASSERT_TRUE(store->Best(214, 0, 30, rows));
  std::vector<std::string> order;
  for (const auto& r : rows) order.push_back(r.record.Name + "/" + r.account);
  // D (900) and A higher (600) come first. B and C both scored 500 at timestamp 20, so the account
  // decides: "Alice" starts with byte 0x41 and sorts before "al..." (0x61).
  EXPECT_EQ(order, (std::vector<std::string>{"D/bob", "A higher/alice", "B/Alice", "C/al\xa7\xff"}));
  // The limit keeps the top two of the four rows.
  ASSERT_TRUE(store->Best(214, 0, 2, rows));
  EXPECT_EQ(rows.size(), 2u);
  // A board with no records still succeeds, and rows is emptied rather than appended to, although
  // it held two rows before.
  ASSERT_TRUE(store->Best(214, 7, 30, rows));
  EXPECT_TRUE(rows.empty());

  // Reopened, as after a restart.
  store.reset();
  store = Open(db);
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->Best(215, 0, 30, rows));
  ASSERT_EQ(rows.size(), 1u);
  // RecordLine and BestsLine compare every field, including all 30 bests.
  EXPECT_EQ(RecordLine(rows[0].record), RecordLine(full));
  EXPECT_EQ(BestsLine(rows[0].record), BestsLine(full));
  ASSERT_TRUE(store->Best(214, 100, 30, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].record.Name, "other table");
}

TEST_P(ServerStore, AtOnceFromManyThreadsOneAccountAndTheBestRecord) {
  TestDatabase db(GetParam());
  // Two stores over one database stand for two servers.
  auto first = Open(db);
  // Two stores share one database, so the races below cross stores and not just threads.
  auto second = Open(db);
  ASSERT_TRUE(first && second);
  for (int round = 0; round < 5; round++) {
    const std::string name = "racer" + std::to_string(round);
    // Fresh counters each round; they are atomic because eight threads write them.
    std::atomic<int> added{0}, failed{0}, ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; i++)
      threads.emplace_back([&, i] {
        // Each thread waits until all eight have started, so the AddAccount calls overlap as much
        // as possible.
        ready++;
        while (ready < 8) std::this_thread::yield();
        // Odd threads use the first store and even threads use the second.
        server::Store& store = i % 2 ? *first : *second;
        const server::AddOutcome o = store.AddAccount(name, "hash" + std::to_string(i));
        added += o == server::AddOutcome::Added;
        failed += o == server::AddOutcome::Failed;
      });
    for (std::thread& t : threads) t.join();
    // Exactly one add wins. The other seven must report Taken, never Failed.
    EXPECT_EQ(added, 1) << name;
    EXPECT_EQ(failed, 0) << name;
  }

  // Scores 1..400 in a scrambled order from eight threads: 400 is kept,
  // and nothing fails.
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; i++)
    threads.emplace_back([&, i] {
      for (int k = 0; k < 50; k++) {
        // k * 8 + i covers 0 to 399 once across all threads. Multiplying by 37, which shares no
        // factor with 400, keeps that set distinct mod 400, so each score from 1 to 400 is sent
        // once. For example, i = 0 and k = 1 gives 296, so score 297.
        const int score = 1 + (k * 8 + i) * 37 % 400;
        server::Store& store = i % 2 ? *first : *second;
        // racer0 was created in the first round above.
        if (store.SubmitBest(214, 0, "racer0", Record(score, "R" + std::to_string(score), k)) ==
            server::SubmitOutcome::Failed)
          failed++;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failed, 0);
  std::vector<server::StoredRecord> rows;
  // Read through the second store so writes made through either store are seen.
  ASSERT_TRUE(second->Best(214, 0, 30, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].record.Score, 400);
  EXPECT_EQ(rows[0].record.Name, "R400");
}

TEST_P(ServerStore, ADatabaseOfANewerSchemaIsRefused) {
  TestDatabase db(GetParam());
  ASSERT_TRUE(Open(db));
  // Exec writes to the database directly, not through the store.
  ASSERT_TRUE(db.Exec("UPDATE schema_version SET version = 99"));
  std::string error;
  // The error pointer is passed so the refused open is expected rather than failing the test.
  EXPECT_FALSE(Open(db, &error));
  EXPECT_NE(error.find("schema version 99, newer than the 1 this zorvel-server knows"), std::string::npos) << error;
  // Its tables are left as they were.
  ASSERT_TRUE(db.Exec("UPDATE schema_version SET version = 1"));
  EXPECT_TRUE(Open(db));
}

TEST(ServerStoreSqlite, ADatabaseFromBeforeTheSchemaVersionIsTakenAsVersionOne) {
  TestDatabase db(Backend::Sqlite);
  // An accounts table with no schema_version table, with the name stored as a BLOB.
  ASSERT_TRUE(db.Exec(
      "CREATE TABLE accounts(name BLOB PRIMARY KEY, hash TEXT NOT NULL, created INTEGER NOT NULL);"
      "INSERT INTO accounts VALUES(x'616c696365', '$argon2id$old', 0);"));
  std::string error, hash;
  auto store = server::OpenStore(db.where, error);
  ASSERT_TRUE(store) << error;
  ASSERT_EQ(store->FindAccount("alice", hash), server::Lookup::Found);
  EXPECT_EQ(hash, "$argon2id$old");
  // Scores can be stored too, so the old file is usable after the open.
  EXPECT_EQ(store->SubmitBest(214, 0, "alice", MakeRecord(5, "A", 1)), server::SubmitOutcome::Stored);
}

TEST(ServerStoreSqlite, DatabaseFilesAndBackupsAreForTheServerAlone) {
  TestDatabase db(Backend::Sqlite);
  // Whatever the umask of whoever starts the server.
  const mode_t before = umask(022);
  std::string error;
  auto store = server::OpenStore(db.where, error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->AddAccount("alice", "$argon2id$x"), server::AddOutcome::Added);
  const std::string backup = db.folder + "/backup.db";
  EXPECT_TRUE(server::BackUpSqlite(db.where, backup, error)) << error;
  // The umask is restored before the checks, so a failing ASSERT in the loop cannot leave it
  // changed for later tests.
  umask(before);
  // The -wal and -shm files are SQLite's write-ahead log pair; they are present because the store
  // is still open.
  for (const std::string& path : {db.where, db.where + "-wal", db.where + "-shm", backup}) {
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
  }
  // The backup is a whole database of its own.
  store.reset();
  auto copy = server::OpenStore(backup, error);
  ASSERT_TRUE(copy) << error;
  std::string hash;
  EXPECT_EQ(copy->FindAccount("alice", hash), server::Lookup::Found);
  // A source whose folder does not exist fails, and it must leave a message.
  EXPECT_FALSE(server::BackUpSqlite(db.folder + "/missing/x.db", db.folder + "/b2.db", error));
  EXPECT_FALSE(error.empty());
}

TEST(ServerStorePostgres, ALostConnectionFailsOneRequestAndIsOpenedAgain) {
  // Skipped unless TestPostgres() names a server.
  if (TestPostgres().empty()) GTEST_SKIP() << "no PostgreSQL server given (ZORVEL_TEST_POSTGRES)";
  TestDatabase db(Backend::Postgres);
  std::string error, hash;
  // Named, so that only its own session is ended below.
  const std::string name = "lost_" + db.schema;
  // The application name is appended to the connection string so that pg_terminate_backend below
  // ends only this store's session.
  auto store = server::OpenStore(db.where + "&application_name=" + name, error, 1);
  ASSERT_TRUE(store) << error;
  ASSERT_EQ(store->AddAccount("alice", "$argon2id$x"), server::AddOutcome::Added);
  // The database ends the server's session, as a restart of PostgreSQL or
  // a dropped network would.
  ASSERT_TRUE(db.Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" + name +
                      "'"));
  // The first request after the session ends fails and leaves a message in error(). The next
  // request opens the connection again and succeeds.
  EXPECT_EQ(store->FindAccount("alice", hash), server::Lookup::Failed);
  EXPECT_FALSE(store->error().empty());
  EXPECT_EQ(store->FindAccount("alice", hash), server::Lookup::Found);
  EXPECT_EQ(store->SubmitBest(214, 0, "alice", MakeRecord(5, "A", 1)), server::SubmitOutcome::Stored);
}

TEST(ServerStorePostgres, AnUnreachableDatabaseIsAClearError) {
  std::string error;
  // connect_timeout bounds the wait; the error must name the folder that was tried.
  EXPECT_FALSE(server::OpenStore("postgresql:///nowhere?host=/nonexistent-folder&connect_timeout=2", error));
  EXPECT_NE(error.find("nonexistent-folder"), std::string::npos) << error;
}

}  // namespace
