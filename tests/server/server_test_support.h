#pragma once
// Helpers for the score-server tests: requests as the game builds them, a
// server in a fresh database, and a raw loopback client.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "online/score_requests.h"
#include "scores/records.h"
#include "server/http_server.h"
#include "server/requests.h"
#include "server/store.h"

namespace servertest {

// The request targets the game sends, scrambled as it scrambles them (the
// submission line is the game's own SubmissionLine).
std::string LoginTarget(const std::string& name, const std::string& password);
std::string SubmitTarget(const std::string& name, const std::string& password, const std::string& line);
std::string TableTarget(int table);

// A record as the game makes one.
Scores MakeRecord(std::int64_t score, const std::string& name, std::int64_t timestamp);

enum class Backend { Sqlite, Postgres };

// The PostgreSQL server the tests may use: the libpq URI in the
// environment variable ZORVEL_TEST_POSTGRES (scripts/test.sh starts a
// private server and sets it); empty when none is given.
std::string TestPostgres();

// Tests run against each back end: those for PostgreSQL are skipped, with
// a message saying why, when no server is given.
class BothBackends : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
};
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);
#define ON_BOTH_BACKENDS(suite)                                                                           \
  INSTANTIATE_TEST_SUITE_P(, suite, ::testing::Values(servertest::Backend::Sqlite, servertest::Backend::Postgres), \
                           servertest::BackendName)

// A fresh, empty database: an SQLite file in a temporary folder, or a
// schema of its own in the test PostgreSQL server, dropped at the end.
struct TestDatabase {
  explicit TestDatabase(Backend backend);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;
  // Runs SQL on the database (PostgreSQL: in the test's schema; SQLite:
  // on the file); false when it failed.
  bool Exec(const std::string& sql) const;

  Backend backend;
  std::string folder;
  // What --db takes.
  std::string where;
  std::string schema;
};

// A score service over a fresh database, with the cheapest password
// hashing so that tests stay quick.
struct ServerFixture {
  explicit ServerFixture(server::ServiceConfig config = Cheap(), Backend backend = Backend::Sqlite);
  explicit ServerFixture(Backend backend) : ServerFixture(Cheap(), backend) {}
  ~ServerFixture();
  static server::ServiceConfig Cheap();

  server::Reply Get(const std::string& target, const std::string& address = "10.0.0.1");
  // Reopens the database and the service, as a restart does.
  void Restart();

  TestDatabase db;
  std::string folder;
  // The SQLite file (with Backend::Sqlite).
  std::string dbPath;
  server::ServiceConfig config;
  std::unique_ptr<server::Store> store;
  std::unique_ptr<server::ScoreService> service;
};

// An HTTP server for service on the first free port of 18080..18089 (the
// ports these tests may use); null when none is free.
std::unique_ptr<server::HttpServer> StartHttp(server::ScoreService& service, server::HttpConfig config,
                                              server::LogSink log = nullptr);

// A socket connected to 127.0.0.1:port, or -1 when the connection failed;
// from the loopback address source when one is given (127.0.0.2 and up
// are all this machine's, and the server tells clients apart by them).
int ConnectLoopback(int port, const std::string& source = "");
// Sends bytes to 127.0.0.1:port and reads until the server closes (at most
// waitMs); "" when the connection failed or closed without a reply.
std::string Exchange(int port, const std::string& bytes, int waitMs = 5000, const std::string& source = "");
// The request bytes the game's HTTP client sends for a GET of target.
std::string GameGet(const std::string& target, const std::string& host);
// What the game makes of a reply: lines without CR, the body between the
// first and second empty lines.
std::string BodyOf(const std::string& response);
int StatusOf(const std::string& response);

// The zorvel-server program, started on the first free port of
// 18080..18089 with the arguments given (and --port); its standard output
// goes to a file.
struct ServerProcess {
  ~ServerProcess();
  // False when it never said it was listening (what it printed is in
  // Output()).
  bool Start(const std::string& program, const std::vector<std::string>& args, const std::string& outFile);
  std::string Output() const;
  // Sends a signal and waits for the end; the exit status as waitpid
  // gives it.
  int Stop(int signal);

  int pid = -1;
  int port = 0;
  std::string out;
};

}  // namespace servertest
