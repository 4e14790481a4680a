#pragma once
// The score server's HTTP side, over libmicrohttpd: one thread per
// connection (so that a log-in's password hash never holds up a table
// fetch), bounded requests, a time limit on each request's arrival, caps
// on connections in all and per address, and one log line per request.
#include <functional>
#include <memory>
#include <string>

namespace server {

class ScoreService;

struct HttpConfig {
  std::string address = "127.0.0.1";
  // 0 picks a free port; port() then tells which.
  int port = 8080;
  unsigned connectionsPerAddress = 8;
  // When this many connections are open, the one whose request has been
  // arriving for longest (if longer than slowMs) is closed to make room.
  unsigned maxConnections = 512;
  int slowMs = 500;
  // Request line and headers together, in bytes.
  std::size_t requestBytes = 8192;
  // A connection that sends nothing for this long is closed.
  unsigned idleSeconds = 3;
  // A request must have arrived whole this long after it began (or after
  // the connection's previous request), however steadily its bytes trickle.
  int requestMs = 5000;
  // A reverse proxy in front: requests from this address are taken to
  // come from the last address its X-Forwarded-For header names.
  std::string trustedProxy;
  // How long a stop waits for the requests under way.
  int drainMs = 15000;
};

using LogSink = std::function<void(const std::string& line)>;

class HttpServer {
 public:
  HttpServer(ScoreService& service, const HttpConfig& config, LogSink log);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Starts listening; false with error set when the address cannot be used.
  bool Start(std::string& error);
  int port() const;
  // Stops taking connections, lets the requests under way finish (for at
  // most drainMs), and returns once every connection is closed.
  void Stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
