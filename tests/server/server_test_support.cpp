#include "server_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "base/build_info.h"
#include "scores/scramble.h"

namespace servertest {

std::string LoginTarget(const std::string& name, const std::string& password) {
  const std::string p = Scramble(name + "|" + password, GameCode);
  return "//enscore/login.php?week=" + std::to_string(GameNumber) + "&input=" + Scramble(name + "|" + p, "");
}

std::string SubmitTarget(const std::string& name, const std::string& password, const std::string& line) {
  const std::string p = Scramble(name + "|" + password, GameCode);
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
  for (int i = 1; i <= 30; i++) r.Best[static_cast<std::size_t>(i)] = i * 7;
  r.Best[30] = 1;
  return r;
}

ServerFixture::ServerFixture(server::ServiceConfig c) : config(c) {
  char tmpl[] = "/tmp/zorvel-server-test-XXXXXX";
  folder = mkdtemp(tmpl);
  dbPath = folder + "/scores.db";
  Restart();
}

ServerFixture::~ServerFixture() {
  service.reset();
  store.reset();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

server::ServiceConfig ServerFixture::Cheap() {
  server::ServiceConfig c;
  c.motd = "Hello\nsecond line";
  c.hashOps = 1;
  c.hashMemory = 8192;
  return c;
}

server::Reply ServerFixture::Get(const std::string& target, const std::string& address) {
  return service->Handle("GET", target, address);
}

void ServerFixture::Restart() {
  service.reset();
  store.reset();
  store = std::make_unique<server::Store>(dbPath);
  service = std::make_unique<server::ScoreService>(*store, config);
}

std::unique_ptr<server::HttpServer> StartHttp(server::ScoreService& service, server::HttpConfig config,
                                              server::LogSink log) {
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
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string out;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) break;
    char buf[4096];
    ssize_t n = recv(fd, buf, sizeof buf, 0);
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
  if (response.compare(0, 5, "HTTP/") != 0) return 0;
  std::size_t space = response.find(' ');
  return space == std::string::npos ? 0 : std::atoi(response.c_str() + space + 1);
}

}  // namespace servertest
