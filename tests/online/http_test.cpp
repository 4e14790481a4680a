/*
 * Tests the Thttp client against the headless platform's scripted network, where each host name is
 * given a reply with headless::SetNetScript and every connection made is recorded with its port,
 * the bytes sent and whether it was closed. Each test opens a Thttp, calls Get or Post, and
 * compares the text returned with the bytes the fake server saw. Timeouts are measured on the
 * headless clock, so a stalled server costs no real time. The last test switches to real sockets
 * and serves one exchange from a thread on loopback.
 */
#include "online/http.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/clock.h"
#include "platform/headless.h"

namespace {

struct HttpTest : ::testing::Test {
  // Resets the headless platform on both sides of each test so that scripts and recorded
  // connections set here do not carry over.
  void SetUp() override { headless::Reset(); }
  void TearDown() override { headless::Reset(); }
};

// With closes false the fake server sends its reply and then keeps the connection open, which is
// how the stalled server below is built.
void Serve(const std::string& host, const std::string& reply, bool closes = true) {
  headless::NetScript s;
  s.reply = reply;
  s.closes = closes;
  headless::SetNetScript(host, s);
}

TEST_F(HttpTest, GetSendsItsExactBytesAndReadsLinesAsTheyCome) {
  // CR LF line ends lose the CR; a zero byte ends a line as LF does.
  Serve("scores.test", std::string("HTTP/1.0 200 OK\r\nServer: x\r\n\r\nab\0cd\r\nlast\r\n", 42));
  Thttp http;
  ASSERT_EQ(http.Open("scores.test", 0), 1);
  EXPECT_EQ(http.Get("/enscore/a.txt"), "HTTP/1.0 200 OK\nServer: x\n\nab\ncd\nlast");
  http.Close();
  ASSERT_EQ(headless::NetConnections().size(), 1u);
  const headless::NetConnection& c = headless::NetConnections()[0];
  EXPECT_EQ(c.port, 80);
  // No port in the host name means port 80.
  EXPECT_EQ(c.sent, "GET //enscore/a.txt HTTP/1.0\nHost: scores.test\nUser-Agent: VexelThttp/1.0\n\n\r\n");
  EXPECT_TRUE(c.closed);
}

TEST_F(HttpTest, PostSendsAnEncodedFormWithItsLength) {
  // The reply comes back from the script for the bare host name, so the port is not part of the
  // script's key.
  Serve("scores.test:8081", "");
  Serve("scores.test", "HTTP/1.0 200 OK\n\nok\n");
  Thttp http;
  ASSERT_EQ(http.Open("scores.test:8081", 1), 1);
  EXPECT_EQ(http.Post("p", {"x", "y"}, {"1", "2"}), "HTTP/1.0 200 OK\n\nok");
  const headless::NetConnection& c = headless::NetConnections()[0];
  EXPECT_EQ(c.port, 8081);
  // Content-Length 7 is the length of the encoded body "x=1&y=2".
  EXPECT_EQ(c.sent,
            "POST /p HTTP/1.0\nHost: scores.test:8081\nUser-Agent: VexelThttp/1.0\nContent-Length: 7\n"
            "Content-Type: application/x-www-form-urlencoded\n\nx=1&y=2\r\n");
  // Auto-close closed the connection after reading.
  EXPECT_TRUE(c.closed);
  EXPECT_EQ(http.stream, 0);
}

TEST_F(HttpTest, UrlEncodingBothWays) {
  // Letters, digits, '-', '.', '_' and '+' are kept; anything else becomes '%' and two upper-case
  // hex digits.
  EXPECT_EQ(Thttp::UrlEncode("a b+c~"), "a%20b+c%7E");
  EXPECT_EQ(Thttp::UrlEncode("\xA7\x01" "Az09-._"), "%A7%01Az09-._");
  // Lower-case hex is accepted, and an escape that is cut short or not hex stays as written:
  // "%%41" keeps the first '%' and decodes "%41" to 'A'.
  const std::pair<std::string, std::string> decoded[] = {
      {"a%20b+c%7E", "a b+c~"}, {"%41%4a%4A", "AJJ"}, {"100%", "100%"}, {"%4", "%4"},
      {"%G1x", "%G1x"},         {"%%41", "%A"},       {"", ""},
  };
  for (const auto& [in, out] : decoded) EXPECT_EQ(Thttp::UrlDecode(in), out) << in;
}

TEST_F(HttpTest, UnreachableServersSendNothing) {
  headless::NetScript refuse;
  refuse.kind = headless::NetScript::Refuse;
  headless::SetNetScript("refusing.test", refuse);
  // A refusing host, an unscripted one, port 0, a port that is not a number and an empty name:
  // none of them may open a connection.
  const char* hosts[] = {"refusing.test", "unknown.test", "scores.test:0", "scores.test:http", ""};
  Serve("scores.test", "HTTP/1.0 200 OK\n\nx");
  for (const char* host : hosts) {
    Thttp http;
    EXPECT_EQ(http.Open(host, 0), 0) << host;
    EXPECT_EQ(http.Get("x"), "") << host;
    http.Close();
  }
  EXPECT_TRUE(headless::NetConnections().empty());
}

TEST_F(HttpTest, StalledServersTimeOutWithAnEmptyReply) {
  // A server that never completes the connection costs the connect limit.
  headless::NetScript blackHole;
  blackHole.kind = headless::NetScript::NeverConnect;
  headless::SetNetScript("hole.test", blackHole);
  Thttp a;
  EXPECT_EQ(a.Open("hole.test", 0), 0);
  // The wait for the connection is counted on the headless clock, which ends exactly at the
  // connect limit.
  EXPECT_EQ(plat::Millisecs(), static_cast<std::uint32_t>(HttpConnectLimitMs));

  // One that answers part of a reply and then stalls costs the whole
  // exchange's limit, and the part read is dropped.
  Serve("slow.test", "HTTP/1.0 200 OK\n\npartial", false);
  // The clock goes back to zero so that the next check measures only the stalled exchange.
  headless::SetClockMs(0);
  Thttp b;
  ASSERT_EQ(b.Open("slow.test", 0), 1);
  EXPECT_EQ(b.Get("x"), "");
  EXPECT_EQ(plat::Millisecs(), static_cast<std::uint32_t>(HttpExchangeLimitMs));
}

TEST_F(HttpTest, RepliesPastTheSizeLimitAreDropped) {
  const std::string head = "HTTP/1.0 200 OK\n\n";
  // This reply is exactly HttpResponseLimit bytes and has no CR, so Get returns it byte for byte;
  // one more byte and the whole reply is dropped.
  Serve("fits.test", head + std::string(HttpResponseLimit - head.size(), 'a'));
  Serve("big.test", head + std::string(HttpResponseLimit - head.size() + 1, 'a'));
  Thttp fits, big;
  ASSERT_EQ(fits.Open("fits.test", 0), 1);
  EXPECT_EQ(fits.Get("x").size(), HttpResponseLimit);
  ASSERT_EQ(big.Open("big.test", 0), 1);
  EXPECT_EQ(big.Get("x"), "");
}

// A one-shot server on a real loopback socket: reads the request up to its
// blank line, answers, closes.
TEST_F(HttpTest, RealLoopbackSocketsCarryTheExchange) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  int one = 1;
  // Lets the fixed port be bound again soon after an earlier run has closed it.
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(18091);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  std::string received;
  std::thread server([&] {
    int c = accept(listener, nullptr, nullptr);
    char buf[4096];
    // Reads until the request's closing bytes arrive, or until the client closes or fails.
    while (received.find("\n\n\r\n") == std::string::npos) {
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      received.append(buf, static_cast<std::size_t>(n));
    }
    const char reply[] = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nhello\r\n";
    send(c, reply, sizeof reply - 1, 0);
    close(c);
  });
  headless::UseRealSockets(true);
  Thttp http;
  ASSERT_EQ(http.Open("127.0.0.1:18091", 0), 1);
  EXPECT_EQ(http.Get("hi"), "HTTP/1.0 200 OK\nContent-Type: text/plain\n\nhello");
  http.Close();
  server.join();
  EXPECT_EQ(received, "GET /hi HTTP/1.0\nHost: 127.0.0.1:18091\nUser-Agent: VexelThttp/1.0\n\n\r\n");

  // The port is closed now: refused at once.
  close(listener);
  Thttp refused;
  // With the listener closed the connect is refused, so Open returns 0.
  EXPECT_EQ(refused.Open("127.0.0.1:18091", 0), 0);
}

}  // namespace
