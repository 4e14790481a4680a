/*
 * Builds what the score-server tests need. It makes request targets scrambled in two layers, as
 * the game sends them, and records with fixed bests. It gives each test a fresh SQLite file or
 * PostgreSQL schema, under a ServerFixture whose Restart reopens the store and service over it.
 * For tests that go through HTTP it adds raw loopback socket helpers and a forked server program.
 * Both in-process HTTP servers and the spawned program try ports 18080 to 18089 in turn.
 * PostgreSQL is touched only when ZORVEL_TEST_POSTGRES is set; otherwise that database gets no
 * location and the fixture opens no store.
 */
#include "server_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/build_info.h"
#include "scores/scramble.h"
#include "server/open_store.h"

namespace servertest {

std::string LoginTarget(const std::string& name, const std::string& password) {
  // An inner layer scrambles name and password with GameCode; the outer one scrambles the name, a
  // bar and that inner text.
  const std::string p = Scramble(name + "|" + password, GameCode);
  return "//enscore/login.php?week=" + std::to_string(GameNumber) + "&input=" + Scramble(name + "|" + p, "");
}

std::string SubmitTarget(const std::string& name, const std::string& password, const std::string& line) {
  const std::string p = Scramble(name + "|" + password, GameCode);
  // Uses the same two layers as LoginTarget with the submission line appended to the outer one;
  // the query keys here are capitalised, Week and Input.
  return "//enscore/scores.php?Week=" + std::to_string(GameNumber) + "&Input=" +
         Scramble(name + "|" + p + "|" + line, "");
}

std::string TableTarget(int table) {
  return "//enscore/tables/" + std::to_string(GameNumber) + "/" + std::to_string(table) + ".txt";
}

Scores MakeRecord(std::int64_t score, const std::string& name, std::int64_t timestamp) {
  Scores r;
  r.Score = score;
  r.Name = name;
  r.Timestamp = timestamp;
  r.Badges = 5;
  // Bests 1 to 29 hold 7 times their index (7, 14, up to 203); the thirtieth is then overwritten
  // with 1, and index 0 is left untouched.
  for (int i = 1; i <= 30; i++) r.Best[static_cast<std::size_t>(i)] = i * 7;
  r.Best[30] = 1;
  return r;
}

std::string TestPostgres() {
  const char* uri = std::getenv("ZORVEL_TEST_POSTGRES");
  // Empty when the variable is unset.
  return uri ? uri : "";
}

void BothBackends::SetUp() {
  // Skips only the PostgreSQL case; SQLite tests always run.
  if (GetParam() == Backend::Postgres && TestPostgres().empty())
    GTEST_SKIP() << "no PostgreSQL server given: ZORVEL_TEST_POSTGRES names one as a libpq URI "
                    "(scripts/test.sh starts a private one)";
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

namespace {

// A parameter added to a libpq URI.
std::string WithParam(const std::string& uri, const std::string& param) {
  // Appends with "?" when the URI has no query yet, otherwise with "&".
  return uri + (uri.find('?') == std::string::npos ? "?" : "&") + param;
}

bool PostgresExec(const std::string& uri, const std::string& sql) {
  // Opens a fresh connection for each statement and closes it whether or not anything failed;
  // errors go to stderr.
  PGconn* conn = PQconnectdb(uri.c_str());
  bool ok = PQstatus(conn) == CONNECTION_OK;
  // Notices (what a drop took with it) are no news.
  if (ok) PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  if (ok) {
    PGresult* r = PQexec(conn, sql.c_str());
    // Both a plain command and a query returning rows count as success.
    ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) std::fprintf(stderr, "test database: %s", PQerrorMessage(conn));
    PQclear(r);
  } else {
    std::fprintf(stderr, "test database: %s", PQerrorMessage(conn));
  }
  PQfinish(conn);
  return ok;
}

}  // namespace

TestDatabase::TestDatabase(Backend b) : backend(b) {
  // mkdtemp replaces the six X's in place, so the template must be a writable array; those six
  // characters end the schema name below.
  char tmpl[] = "/tmp/zorvel-server-test-XXXXXX";
  folder = mkdtemp(tmpl);
  if (backend == Backend::Sqlite) {
    where = folder + "/scores.db";
    return;
  }
  // A schema named after the process and the folder, so that tests running
  // at once never share one.
  static int count = 0;
  // For example, process 4242, third database and a folder ending aB3xYz give t4242_3_ab3xyz once
  // lower-cased.
  schema = "t" + std::to_string(getpid()) + "_" + std::to_string(++count) + "_" + folder.substr(folder.size() - 6);
  // Lower-cased because search_path below names the schema unquoted, which PostgreSQL folds to
  // lower case, while CREATE SCHEMA quotes it.
  for (char& c : schema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Without a server, where stays empty and ServerFixture::Restart opens nothing.
  if (TestPostgres().empty()) return;
  // The location set next passes search_path as a connection option, with %3D standing for '=', so
  // every statement of the store lands in this schema.
  PostgresExec(TestPostgres(), "CREATE SCHEMA \"" + schema + "\"");
  where = WithParam(TestPostgres(), "options=-csearch_path%3D" + schema);
}

TestDatabase::~TestDatabase() {
  // Drops the schema with everything in it; the folder is removed for both back ends, with errors
  // ignored.
  if (backend == Backend::Postgres && !TestPostgres().empty())
    PostgresExec(TestPostgres(), "DROP SCHEMA \"" + schema + "\" CASCADE");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

bool TestDatabase::Exec(const std::string& sql) const {
  // Goes through where, so the SQL runs in the test's schema.
  if (backend == Backend::Postgres) return PostgresExec(where, sql);
  sqlite3* db = nullptr;
  // sqlite3_close is called even when opening failed, which releases the handle SQLite hands back
  // in that case too.
  bool ok = sqlite3_open(where.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// db is declared first, so its folder and location exist before Restart opens the store.
ServerFixture::ServerFixture(server::ServiceConfig c, Backend backend) : db(backend), config(c) {
  folder = db.folder;
  if (backend == Backend::Sqlite) dbPath = db.where;
  Restart();
}

ServerFixture::~ServerFixture() {
  // The service goes before the store it was built over, and db is destroyed after both.
  service.reset();
  store.reset();
}

server::ServiceConfig ServerFixture::Cheap() {
  server::ServiceConfig c;
  c.motd = "Hello\nsecond line";
  // The lowest operation count and a small memory setting keep each hash quick.
  c.hashing.ops = 1;
  c.hashing.memory = 8192;
  return c;
}

server::Reply ServerFixture::Get(const std::string& target, const std::string& address) {
  return service->Handle("GET", target, address);
}

void ServerFixture::Restart() {
  // The old service goes before the old store, and both go before a new store opens the same
  // database.
  service.reset();
  store.reset();
  // Happens only for PostgreSQL with no server given.
  if (db.where.empty()) return;
  std::string error;
  store = server::OpenStore(db.where, error, 2);
  if (!store) {
    ADD_FAILURE() << "cannot open the test database: " << error;
    return;
  }
  service = std::make_unique<server::ScoreService>(*store, config);
}

std::unique_ptr<server::HttpServer> StartHttp(server::ScoreService& service, server::HttpConfig config,
                                              server::LogSink log) {
  // Loopback only; each port gets a new server until Start succeeds.
  config.address = "127.0.0.1";
  for (int port = 18080; port <= 18089; port++) {
    config.port = port;
    auto http = std::make_unique<server::HttpServer>(service, config, log);
    std::string error;
    if (http->Start(error)) return http;
  }
  return nullptr;
}

int ConnectLoopback(int port, const std::string& source) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  // Binding a chosen source before connecting makes the server see that address as the client's.
  if (!source.empty()) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    if (inet_pton(AF_INET, source.c_str(), &from.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      close(fd);
      return -1;
    }
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string Exchange(int port, const std::string& bytes, int waitMs, const std::string& source) {
  int fd = ConnectLoopback(port, source);
  if (fd < 0) return "";
  // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE in the test process.
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string out;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    // The time left is recomputed on each pass, so the whole exchange stays within waitMs, not
    // each read separately.
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) break;
    char buf[4096];
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    // Zero means the server closed the connection, which ends the reply.
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
  return out;
}

std::string GameGet(const std::string& target, const std::string& host) {
  // The game's client writes LF-ended header lines, an empty line, and then
  // its line writer's CR LF.
  return "GET " + target + " HTTP/1.0\nHost: " + host + "\nUser-Agent: VexelThttp/1.0\n\n\r\n";
}

std::string BodyOf(const std::string& response) {
  std::string joined;
  for (char c : response)
    if (c != '\r') joined += c == '\0' ? '\n' : c;
  std::size_t start = joined.find("\n\n");
  if (start == std::string::npos) return "";
  start += 2;
  std::size_t end = joined.find("\n\n", start);
  std::string body = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
  while (!body.empty() && body.back() == '\n') body.pop_back();
  return body;
}

int StatusOf(const std::string& response) {
  // Gives 0 unless the reply starts with HTTP/; otherwise it reads the number after the first
  // space, so "HTTP/1.0 429 ..." gives 429.
  if (response.compare(0, 5, "HTTP/") != 0) return 0;
  std::size_t space = response.find(' ');
  return space == std::string::npos ? 0 : std::atoi(response.c_str() + space + 1);
}

}  // namespace servertest

namespace servertest {

ServerProcess::~ServerProcess() {
  // A server still running at the end is killed and reaped.
  if (pid > 0) Stop(SIGKILL);
}

std::string ServerProcess::Output() const {
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ServerProcess::Start(const std::string& program, const std::vector<std::string>& args,
                          const std::string& outFile) {
  out = outFile;
  // The program ends at once on a port that is taken: then the next.
  for (port = 18080; port <= 18089; port++) {
    pid = fork();
    if (pid == 0) {
      // In the child, stdout goes to the file and stderr onto it too, then the program runs with
      // --port first; distinct exit codes mark a failed redirect or a failed exec.
      if (!freopen(out.c_str(), "w", stdout)) _exit(126);
      dup2(1, 2);
      const std::string portText = std::to_string(port);
      std::vector<const char*> argv = {program.c_str(), "--port", portText.c_str()};
      for (const std::string& a : args) argv.push_back(a.c_str());
      argv.push_back(nullptr);
      execv(program.c_str(), const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    bool listening = false, ended = false;
    // Checks every 20 ms, up to 300 times (about six seconds), until the program prints "listening
    // on" or ends.
    for (int i = 0; i < 300 && !listening && !ended; i++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      int status = 0;
      ended = waitpid(pid, &status, WNOHANG) == pid;
      listening = Output().find("listening on") != std::string::npos;
    }
    if (listening) return true;
    // A program still running but not listening is killed; one that ended was already reaped by
    // the waitpid above.
    if (!ended) Stop(SIGKILL);
    pid = -1;
    // Not a taken port: something else went wrong.
    if (Output().find("cannot listen") == std::string::npos) return false;
  }
  return false;
}

int ServerProcess::Stop(int signal) {
  if (pid <= 0) return -1;
  kill(pid, signal);
  int status = 0;
  // Reaps the child, and clearing pid leaves the destructor nothing to do.
  waitpid(pid, &status, 0);
  pid = -1;
  return status;
}

}  // namespace servertest
