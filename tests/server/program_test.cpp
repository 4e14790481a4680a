// The zorvel-server program itself: its stop on SIGTERM with requests under
// way, its backups, and two servers sharing one PostgreSQL database under
// load, one of them killed.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "base/text.h"
#include "server/open_store.h"
#include "server_test_support.h"

#ifdef SERVER_PROGRAM
namespace {

using namespace servertest;

// Runs the program to its end; its exit status as waitpid gives it.
int RunProgram(const std::vector<std::string>& args, const std::string& outFile) {
  pid_t pid = fork();
  if (pid == 0) {
    if (!freopen(outFile.c_str(), "w", stdout)) _exit(126);
    dup2(1, 2);
    std::vector<const char*> argv = {SERVER_PROGRAM};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    execv(SERVER_PROGRAM, const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

class ServerProgram : public BothBackends {};
ON_BOTH_BACKENDS(ServerProgram);

TEST_P(ServerProgram, EndsOnSigtermFinishingTheRequestsUnderWay) {
  TestDatabase db(GetParam());
  const std::string motd = db.folder + "/motd.txt";
  FILE* m = fopen(motd.c_str(), "w");
  fputs("Line one|\nLine two\n", m);
  fclose(m);
  ServerProcess server;
  ASSERT_TRUE(server.Start(SERVER_PROGRAM, {"--db", db.where, "--motd", motd}, db.folder + "/out.txt"))
      << server.Output();
  EXPECT_NE(server.Output().find("listening on http://127.0.0.1:" + std::to_string(server.port) + "/"),
            std::string::npos);
  // A password is never printed, nor anything of a PostgreSQL URI.
  EXPECT_EQ(server.Output().find("search_path"), std::string::npos) << server.Output();

  const std::string login = Exchange(server.port, GameGet(LoginTarget("alice", "secret1"), "h"), 10000);
  EXPECT_EQ(BodyOf(login), "Welcome!|Line one/\nLine two");
  const Scores record = MakeRecord(777, "Alice", 5);
  EXPECT_EQ(StatusOf(Exchange(server.port, GameGet(SubmitTarget("alice", "secret1", SubmissionLine(record)), "h"))),
            200);

  // Registrations, each with a full Argon2id hash, are under way when the
  // stop comes: each is answered, and its account kept. Their connections
  // are open (all but the end of each request sent) before the requests
  // are finished, so that they have surely been taken on.
  std::vector<int> late;
  for (int i = 0; i < 4; i++) {
    const std::string request = GameGet(LoginTarget("late" + std::to_string(i), "secret1"), "h");
    late.push_back(ConnectLoopback(server.port, "127.0.0." + std::to_string(20 + i)));
    ASSERT_GE(late.back(), 0);
    send(late.back(), request.data(), request.size() - 3, MSG_NOSIGNAL);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int fd : late) send(fd, "\n\r\n", 3, MSG_NOSIGNAL);
  std::vector<std::string> replies(4);
  std::vector<std::thread> players;
  for (int i = 0; i < 4; i++)
    players.emplace_back([&, i] {
      std::string& reply = replies[static_cast<std::size_t>(i)];
      char buf[4096];
      ssize_t n;
      while ((n = recv(late[static_cast<std::size_t>(i)], buf, sizeof buf, 0)) > 0)
        reply.append(buf, static_cast<std::size_t>(n));
      close(late[static_cast<std::size_t>(i)]);
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const int status = server.Stop(SIGTERM);
  for (std::thread& t : players) t.join();
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(server.Output().find("stopped"), std::string::npos);
  for (const std::string& reply : replies) EXPECT_EQ(Left(BodyOf(reply), 8), "Welcome!") << reply;

  std::string error;
  auto store = server::OpenStore(db.where, error);
  ASSERT_TRUE(store) << error;
  std::vector<server::StoredRecord> rows;
  ASSERT_TRUE(store->Best(214, 0, 30, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(RecordLine(rows[0].record), RecordLine(record));
  std::string hash;
  for (int i = 0; i < 4; i++) EXPECT_EQ(store->FindAccount("late" + std::to_string(i), hash), server::Lookup::Found);
}

TEST(ServerProgramSqlite, BacksUpTheDatabaseWhileServing) {
  TestDatabase db(Backend::Sqlite);
  ServerProcess server;
  ASSERT_TRUE(server.Start(SERVER_PROGRAM, {"--db", db.where}, db.folder + "/out.txt")) << server.Output();
  ASSERT_EQ(StatusOf(Exchange(server.port, GameGet(LoginTarget("alice", "secret1"), "h"), 10000)), 200);
  const Scores record = MakeRecord(4321, "Alice", 5);
  ASSERT_EQ(StatusOf(Exchange(server.port, GameGet(SubmitTarget("alice", "secret1", SubmissionLine(record)), "h"))),
            200);
  const std::string backup = db.folder + "/backup.db";
  const int status = RunProgram({"--db", db.where, "--backup", backup}, db.folder + "/backup.txt");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Still serving.
  EXPECT_EQ(StatusOf(Exchange(server.port, GameGet(TableTarget(0), "h"))), 200);
  EXPECT_EQ(WEXITSTATUS(server.Stop(SIGTERM)), 0);

  struct stat st{};
  ASSERT_EQ(stat(backup.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string error;
  auto copy = server::OpenStore(backup, error);
  ASSERT_TRUE(copy) << error;
  std::vector<server::StoredRecord> rows;
  ASSERT_TRUE(copy->Best(214, 0, 30, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(RecordLine(rows[0].record), RecordLine(record));

  // Nothing to back up, and a PostgreSQL database, are clear errors.
  EXPECT_EQ(WEXITSTATUS(RunProgram({"--db", db.folder + "/no/such.db", "--backup", backup + "2"},
                                   db.folder + "/err.txt")),
            1);
  EXPECT_EQ(WEXITSTATUS(RunProgram({"--db", "postgresql:///x", "--backup", backup + "3"}, db.folder + "/err.txt")),
            2);
}

// Two servers over one PostgreSQL database, driven at once by clients that
// alternate between them: one account per name, the best record kept, the
// same table from either server, and nothing acknowledged lost when one of
// them is killed in the middle.
TEST(ServerProgramPostgres, TwoServersShareOneDatabase) {
  if (TestPostgres().empty()) GTEST_SKIP() << "no PostgreSQL server given (ZORVEL_TEST_POSTGRES)";
  TestDatabase db(Backend::Postgres);
  // Cheap hashes: this is about the database.
  const std::vector<std::string> args = {"--db", db.where, "--hash-memory", "8"};
  ServerProcess a, b;
  ASSERT_TRUE(a.Start(SERVER_PROGRAM, args, db.folder + "/a.txt")) << a.Output();
  ASSERT_TRUE(b.Start(SERVER_PROGRAM, args, db.folder + "/b.txt")) << b.Output();
  const int ports[2] = {a.port, b.port};

  // The same new name from both servers at once, with two passwords: one
  // account, whose password is the winner's on both.
  for (int round = 0; round < 3; round++) {
    const std::string name = "shared" + std::to_string(round);
    std::string replies[2];
    std::atomic<int> ready{0};
    std::vector<std::thread> two;
    for (int i = 0; i < 2; i++)
      two.emplace_back([&, i] {
        ready++;
        while (ready < 2) std::this_thread::yield();
        replies[i] = Exchange(ports[i], GameGet(LoginTarget(name, "pass" + std::to_string(i)), "h"), 10000,
                              "127.0.0." + std::to_string(2 + i + 2 * round));
      });
    for (std::thread& t : two) t.join();
    int welcomed = 0, winner = 0;
    for (int i = 0; i < 2; i++)
      if (Left(BodyOf(replies[i]), 8) == "Welcome!") welcomed++, winner = i;
    EXPECT_EQ(welcomed, 1) << BodyOf(replies[0]) << " / " << BodyOf(replies[1]);
    for (int port : ports)
      EXPECT_EQ(Left(BodyOf(Exchange(port, GameGet(LoginTarget(name, "pass" + std::to_string(winner)), "h"), 10000,
                                     "127.0.0." + std::to_string(2 + winner + 2 * round))),
                     16),
                "Password Correct");
  }

  // Eight players, each from an address of its own, log in through either
  // server and then submit rising scores alternately through both.
  constexpr int Players = 8;
  std::atomic<int> loggedIn{0};
  std::vector<std::thread> logins;
  for (int p = 0; p < Players; p++)
    logins.emplace_back([&, p] {
      loggedIn += StatusOf(Exchange(ports[p % 2], GameGet(LoginTarget("player" + std::to_string(p), "secret1"), "h"),
                                    10000, "127.0.1." + std::to_string(p))) == 200;
    });
  for (std::thread& t : logins) t.join();
  ASSERT_EQ(loggedIn, Players);
  // A table read through one server shows, soon after, what was submitted
  // through the other.
  const std::string line = SubmissionLine(MakeRecord(5, "First", 1));
  ASSERT_EQ(StatusOf(Exchange(a.port, GameGet(SubmitTarget("player0", "secret1", line), "h"), 10000, "127.0.1.0")),
            200);
  const std::string before = BodyOf(Exchange(a.port, GameGet(TableTarget(0), "h")));
  EXPECT_NE(before.find("|First|"), std::string::npos) << before;
  const std::string second = SubmissionLine(MakeRecord(9, "Second", 1));
  ASSERT_EQ(StatusOf(Exchange(b.port, GameGet(SubmitTarget("player1", "secret1", second), "h"), 10000, "127.0.1.1")),
            200);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const std::string after = BodyOf(Exchange(a.port, GameGet(TableTarget(0), "h")));
  EXPECT_NE(after.find("|Second|"), std::string::npos) << after;
  EXPECT_EQ(after, BodyOf(Exchange(b.port, GameGet(TableTarget(0), "h"))));

  std::mutex lock;
  std::map<std::string, std::int64_t> acknowledged;
  std::atomic<bool> killed{false};
  std::atomic<int> submitted{0};
  std::vector<std::thread> players;
  for (int p = 0; p < Players; p++)
    players.emplace_back([&, p] {
      const std::string name = "player" + std::to_string(p);
      const std::string address = "127.0.1." + std::to_string(p);
      for (int k = 1; k <= 40; k++) {
        // The two servers in turn, and only b once a is gone.
        const int port = killed || k % 2 ? b.port : a.port;
        const Scores r = MakeRecord(k * 10 + p, name, k);
        const std::string reply =
            Exchange(port, GameGet(SubmitTarget(name, "secret1", SubmissionLine(r)), "h"), 10000, address);
        submitted++;
        if (StatusOf(reply) == 200) {
          std::lock_guard<std::mutex> hold(lock);
          acknowledged[name] = std::max(acknowledged[name], r.Score);
        }
        // Under the limit of 20 submissions a second per address.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    });
  while (submitted < Players * 15) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  a.Stop(SIGKILL);
  killed = true;
  for (std::thread& t : players) t.join();

  // Every acknowledged record is there, each player's best.
  const std::string table = BodyOf(Exchange(b.port, GameGet(TableTarget(0), "h")));
  std::map<std::string, std::int64_t> stored;
  for (int k = 1; k <= 30; k++) {
    const std::string line = FieldOf(table, "\n", 2 * k - 1);
    if (line.find('|') != std::string::npos) stored[FieldOf(line, "|", 2)] = ParseInt(FieldOf(line, "|", 1));
  }
  ASSERT_EQ(acknowledged.size(), static_cast<std::size_t>(Players));
  for (const auto& [name, score] : acknowledged) EXPECT_EQ(stored[name], score) << name;

  // A restarted server serves the same table.
  ServerProcess again;
  ASSERT_TRUE(again.Start(SERVER_PROGRAM, args, db.folder + "/again.txt")) << again.Output();
  EXPECT_EQ(BodyOf(Exchange(again.port, GameGet(TableTarget(0), "h"))), table);
  EXPECT_EQ(WEXITSTATUS(again.Stop(SIGTERM)), 0);
  EXPECT_EQ(WEXITSTATUS(b.Stop(SIGTERM)), 0);
}

}  // namespace
#endif
