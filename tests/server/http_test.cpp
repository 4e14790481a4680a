// The score server over loopback sockets: the game's exact request bytes,
// and clients that send too much, too slowly or too often.
#include "server/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <mutex>
#include <thread>
#include <vector>

#include "base/text.h"
#include "server_test_support.h"

namespace {

using namespace servertest;

using Clock = std::chrono::steady_clock;

// True when the server has closed fd (or reset it) within waitMs.
bool ClosedWithin(int fd, int waitMs, std::string* received = nullptr) {
  auto end = Clock::now() + std::chrono::milliseconds(waitMs);
  while (Clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    if (poll(&p, 1, left > 0 ? left : 0) <= 0) continue;
    char buf[4096];
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return true;
    if (received) received->append(buf, static_cast<std::size_t>(n));
  }
  return false;
}

struct LoopbackServer {
  explicit LoopbackServer(server::HttpConfig config = {}, server::ServiceConfig service = ServerFixture::Cheap(),
                          Backend backend = Backend::Sqlite)
      : fixture(service, backend) {
    http = StartHttp(*fixture.service, config, [this](const std::string& line) {
      std::lock_guard<std::mutex> hold(lock);
      lines.push_back(line);
    });
    if (http) port = http->port();
  }
  // The server's threads log until it has stopped.
  ~LoopbackServer() {
    if (http) http->Stop();
  }
  // The request lines logged (not the library's own messages, such as a
  // port found taken on the way to a free one).
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> hold(lock);
    std::vector<std::string> requests;
    for (const std::string& line : lines)
      if (line.find(" http: ") == std::string::npos) requests.push_back(line);
    return requests;
  }
  ServerFixture fixture;
  std::unique_ptr<server::HttpServer> http;
  int port = 0;
  std::mutex lock;
  std::vector<std::string> lines;
};

TEST(ServerHttp, AnswersTheGamesExactRequestBytes) {
  LoopbackServer s;
  ASSERT_TRUE(s.http);
  const std::string host = "127.0.0.1:" + std::to_string(s.port);
  const std::string login = Exchange(s.port, GameGet(LoginTarget("alice", "secret1"), host));
  EXPECT_EQ(StatusOf(login), 200);
  EXPECT_EQ(BodyOf(login), "Welcome!|Hello\nsecond line");

  const Scores record = MakeRecord(4321, "Alice", 64000000000);
  const std::string submit = Exchange(s.port, GameGet(SubmitTarget("alice", "secret1", SubmissionLine(record)), host));
  EXPECT_EQ(StatusOf(submit), 200);

  const std::string table = Exchange(s.port, GameGet(TableTarget(0), host));
  EXPECT_EQ(BodyOf(table), RecordLine(record) + "\n" + BestsLine(record));
  const std::string missing = Exchange(s.port, GameGet(TableTarget(5), host));
  EXPECT_EQ(StatusOf(missing), 404);
  EXPECT_NE(Upper(BodyOf(missing)).find("<HEAD>"), std::string::npos);

  // A browser's single "/" names the same file.
  EXPECT_EQ(BodyOf(Exchange(s.port, "GET /enscore/tables/214/0.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")),
            RecordLine(record) + "\n" + BestsLine(record));

  // One line per request, without the scrambled parameters.
  s.http->Stop();
  const std::vector<std::string> lines = s.Lines();
  ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("127.0.0.1 GET //enscore/login.php 200"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("GET //enscore/scores.php 200"), std::string::npos) << lines[1];
  EXPECT_NE(lines[3].find("GET //enscore/tables/214/5.txt 404"), std::string::npos) << lines[3];
  for (const std::string& line : lines) EXPECT_EQ(line.find("nput="), std::string::npos) << line;
}

TEST(ServerHttp, OversizedRequestsAreRefused) {
  LoopbackServer s;
  ASSERT_TRUE(s.http);
  const std::string longLine = Exchange(s.port, GameGet("//enscore/tables/214/" + std::string(20000, '1') + ".txt", "h"));
  EXPECT_TRUE(StatusOf(longLine) == 414 || longLine.empty()) << longLine;
  std::string headers = "GET //enscore/tables/214/0.txt HTTP/1.0\n";
  for (int i = 0; i < 400; i++) headers += "X-Filler-" + std::to_string(i) + ": 0123456789012345678901234567890\n";
  const std::string manyHeaders = Exchange(s.port, headers + "\n");
  EXPECT_TRUE(StatusOf(manyHeaders) == 431 || manyHeaders.empty()) << manyHeaders;
  // A request with a body is answered without its body being read.
  const std::string post =
      Exchange(s.port, "POST //enscore/login.php HTTP/1.0\nContent-Length: 100000000\n\nxxxx", 3000);
  EXPECT_EQ(StatusOf(post), 405);
  // The server is still there for everybody else.
  EXPECT_EQ(StatusOf(Exchange(s.port, GameGet(TableTarget(0), "h"))), 404);
}

TEST(ServerHttp, SlowAndSilentClientsAreDropped) {
  server::HttpConfig config;
  config.requestMs = 1000;
  config.idleSeconds = 1;
  LoopbackServer s(config);
  ASSERT_TRUE(s.http);
  // One byte every 200 ms never lets the connection idle, but the request
  // as a whole takes too long.
  int slow = ConnectLoopback(s.port);
  ASSERT_GE(slow, 0);
  const std::string request = GameGet(TableTarget(0), "h");
  auto start = Clock::now();
  bool dropped = false;
  std::string reply;
  for (std::size_t i = 0; i < request.size() && !dropped; i++) {
    send(slow, &request[i], 1, MSG_NOSIGNAL);
    dropped = ClosedWithin(slow, 200, &reply);
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_TRUE(dropped);
  EXPECT_LT(seconds, 3.0);
  EXPECT_EQ(StatusOf(reply), 0);
  close(slow);

  int silent = ConnectLoopback(s.port);
  ASSERT_GE(silent, 0);
  EXPECT_TRUE(ClosedWithin(silent, 3000));
  close(silent);
  s.http->Stop();
  bool logged = false;
  for (const std::string& line : s.Lines()) logged |= line.find("dropped") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(ServerHttp, ConnectionsPerAddressAreCapped) {
  server::HttpConfig config;
  config.connectionsPerAddress = 3;
  LoopbackServer s(config);
  ASSERT_TRUE(s.http);
  std::vector<int> held;
  for (int i = 0; i < 3; i++) held.push_back(ConnectLoopback(s.port));
  int extra = ConnectLoopback(s.port);
  ASSERT_GE(extra, 0);
  // The listener accepts the fourth and closes it at once.
  EXPECT_TRUE(ClosedWithin(extra, 1000));
  close(extra);
  for (int fd : held) close(fd);
  // Once they are gone, requests are answered again.
  std::string reply;
  for (int i = 0; i < 20 && StatusOf(reply) != 404; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    reply = Exchange(s.port, GameGet(TableTarget(0), "h"));
  }
  EXPECT_EQ(StatusOf(reply), 404);
}

class ServerRace : public BothBackends {};
ON_BOTH_BACKENDS(ServerRace);

TEST_P(ServerRace, RegistrationRaceMakesOneAccountThatKeepsItsOwnersPassword) {
  server::ServiceConfig config = ServerFixture::Cheap();
  // A hash slow enough that both log-ins look the name up before either
  // has stored it.
  config.hashing.memory = 4u << 20;
  config.loginBurst = 1000;
  LoopbackServer s({}, config, GetParam());
  ASSERT_TRUE(s.http);
  for (int round = 0; round < 5; round++) {
    const std::string name = "racer" + std::to_string(round);
    const std::string passwords[2] = {"first-" + name, "second-" + name};
    std::string replies[2];
    std::atomic<int> ready{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 2; i++)
      clients.emplace_back([&, i] {
        ready++;
        while (ready < 2) std::this_thread::yield();
        replies[i] = Exchange(s.port, GameGet(LoginTarget(name, passwords[i]), "h"), 10000,
                              "127.0.0." + std::to_string(2 + i));
      });
    for (std::thread& t : clients) t.join();
    const int winner = BodyOf(replies[0]).rfind("Welcome!", 0) == 0 ? 0 : 1;
    const int loser = 1 - winner;
    EXPECT_EQ(Left(BodyOf(replies[winner]), 8), "Welcome!") << round;
    EXPECT_EQ(StatusOf(replies[loser]), 403) << round << ": " << BodyOf(replies[loser]);
    EXPECT_EQ(BodyOf(replies[loser]), "WRONG PASSWORD") << round;
    // The loser's password stores nothing; the owner's goes on working.
    const std::string line = SubmissionLine(MakeRecord(100 + round, name, 1));
    EXPECT_EQ(StatusOf(Exchange(s.port, GameGet(SubmitTarget(name, passwords[loser], line), "h"), 10000,
                                "127.0.0.3")),
              403) << round;
    EXPECT_EQ(StatusOf(Exchange(s.port, GameGet(SubmitTarget(name, passwords[winner], line), "h"), 10000,
                                "127.0.0.2")),
              200) << round;
    EXPECT_EQ(Left(BodyOf(Exchange(s.port, GameGet(LoginTarget(name, passwords[winner]), "h"), 10000, "127.0.0.2")),
                   16),
              "Password Correct") << round;
  }
}

TEST(ServerHttp, AnOverloadedHasherClosesWithoutAReply) {
  server::ServiceConfig config = ServerFixture::Cheap();
  // One hash at a time, nobody may wait for it, and it takes a while.
  config.hashing.threads = 1;
  config.hashing.queue = 0;
  config.hashing.memory = 32u << 20;
  config.loginBurst = 1000;
  LoopbackServer s({}, config);
  ASSERT_TRUE(s.http);
  // Registrations keep the hasher busy; each of the player's log-ins either
  // gets in or finds no reply at all, which the game takes for a server
  // problem, never for a wrong password.
  std::atomic<bool> done{false};
  std::thread busy([&] {
    for (int i = 0; !done; i++)
      Exchange(s.port, GameGet(LoginTarget("busy" + std::to_string(i), "secret1"), "h"), 10000, "127.0.0.2");
  });
  int unanswered = 0, otherwise = 0;
  for (int i = 0; i < 200 && unanswered == 0; i++) {
    const std::string reply =
        Exchange(s.port, GameGet(LoginTarget("player" + std::to_string(i), "secret1"), "h"), 10000, "127.0.0.3");
    if (reply.empty()) unanswered++;
    else if (StatusOf(reply) != 200) otherwise++;
  }
  done = true;
  busy.join();
  EXPECT_GT(unanswered, 0);
  EXPECT_EQ(otherwise, 0);
  s.http->Stop();
  bool logged = false;
  for (const std::string& line : s.Lines()) logged |= line.find("hasher busy") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(ServerHttp, SlowClientsFillingTheCapDoNotShutOthersOut) {
  server::HttpConfig config;
  config.maxConnections = 16;
  config.connectionsPerAddress = 4;
  config.requestMs = 10000;
  LoopbackServer s(config);
  ASSERT_TRUE(s.http);
  // Sixteen connections from four addresses, each with half a request.
  std::vector<int> slow;
  const std::string part = GameGet(TableTarget(0), "h").substr(0, 10);
  for (int i = 0; i < 16; i++) {
    int fd = ConnectLoopback(s.port, "127.0.0." + std::to_string(2 + i / 4));
    ASSERT_GE(fd, 0);
    send(fd, part.data(), part.size(), MSG_NOSIGNAL);
    slow.push_back(fd);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  // A player from elsewhere is still answered, at once.
  auto start = Clock::now();
  const std::string reply = Exchange(s.port, GameGet(TableTarget(0), "h"), 3000, "127.0.0.9");
  EXPECT_EQ(StatusOf(reply), 404) << reply;
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0);
  for (int fd : slow) close(fd);
}

TEST(ServerHttp, ATrustedProxyNamesTheClient) {
  server::HttpConfig config;
  config.trustedProxy = "127.0.0.2";
  LoopbackServer s(config);
  ASSERT_TRUE(s.http);
  const std::string request = "GET //enscore/tables/214/0.txt HTTP/1.0\nX-Forwarded-For: 1.2.3.4, 10.20.30.40\n\n";
  EXPECT_EQ(StatusOf(Exchange(s.port, request, 5000, "127.0.0.2")), 404);
  // Anyone else's header is not believed, nor a header naming no address.
  EXPECT_EQ(StatusOf(Exchange(s.port, request, 5000, "127.0.0.3")), 404);
  EXPECT_EQ(StatusOf(Exchange(s.port, "GET / HTTP/1.0\nX-Forwarded-For: 10.0.0.1, evil\n\n", 5000, "127.0.0.2")), 404);
  s.http->Stop();
  const std::vector<std::string> lines = s.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(" 10.20.30.40 GET"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(" 127.0.0.3 GET"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(" 127.0.0.2 GET"), std::string::npos) << lines[2];
}


}  // namespace
