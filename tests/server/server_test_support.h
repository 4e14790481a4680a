#pragma once
// Helpers for the score-server tests: requests as the game builds them, a
// server in a fresh database, and a raw loopback client.
#include <memory>
#include <string>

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

// A score service over a database in a temporary folder, with the cheapest
// password hashing so that tests stay quick.
struct ServerFixture {
  explicit ServerFixture(server::ServiceConfig config = Cheap());
  ~ServerFixture();
  static server::ServiceConfig Cheap();

  server::Reply Get(const std::string& target, const std::string& address = "10.0.0.1");
  // Reopens the database and the service, as a restart does.
  void Restart();

  std::string folder;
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

}  // namespace servertest
