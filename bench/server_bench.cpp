// Load test of the score server on loopback: 50 clients, each from its own
// loopback address (127.0.0.10 up), send the game's own request bytes, one
// connection per request as the game does, to one or more zorvel-server
// processes over one database (client n talks to server n mod N). Phases,
// each bounded in time and count: log-ins (every client registers its
// account), table fetches, submissions, and fetches while log-ins pour in.
// Prints requests per second and latency percentiles per phase.
//
//   build/bench/server_bench [--smoke] [--seconds S] [--servers N] [--db PATH|URI]
//
// Without --db the database is a fresh SQLite file; a PostgreSQL database
// may hold accounts and records of earlier runs, so each run's accounts
// have names of their own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/build_info.h"
#include "scores/records.h"
#include "scores/scramble.h"
#include "server/store.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Clients = 50;

// The servers' ports; client c talks to ports[c % ports.size()].
std::vector<int> ports;
std::string runTag;

std::string Address(int client) { return "127.0.0." + std::to_string(10 + client); }

// One request as the game sends it; the reply's status, 0 on failure.
int Request(int client, const std::string& target) {
  const int port = ports[static_cast<std::size_t>(client) % ports.size()];
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, Address(client).c_str(), &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  const std::string bytes = "GET " + target + " HTTP/1.0\nHost: 127.0.0.1:" + std::to_string(port) +
                            "\nUser-Agent: VexelThttp/1.0\n\n\r\n";
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string reply;
  char buf[8192];
  ssize_t n;
  while ((n = recv(fd, buf, sizeof buf, 0)) > 0) reply.append(buf, static_cast<std::size_t>(n));
  close(fd);
  if (reply.compare(0, 5, "HTTP/") != 0) return 0;
  return std::atoi(reply.c_str() + reply.find(' ') + 1);
}

std::string Name(int client) { return "bench" + runTag + "_" + std::to_string(client); }

std::string LoginTarget(int client) {
  const std::string p = Scramble(Name(client) + "|password", GameCode);
  return "//enscore/login.php?week=" + std::to_string(GameNumber) + "&input=" + Scramble(Name(client) + "|" + p, "");
}

std::string SubmitTarget(int client, std::int64_t score) {
  Scores r;
  r.Score = score;
  r.Name = Name(client);
  r.Timestamp = 64000000000 + score;
  for (int i = 1; i <= 30; i++) r.Best[static_cast<std::size_t>(i)] = i;
  const std::string line = RecordLine(r) + "|" + BestsMarker + "|" + BestsLine(r);
  const std::string p = Scramble(Name(client) + "|password", GameCode);
  return "//enscore/scores.php?Week=" + std::to_string(GameNumber) + "&Input=" +
         Scramble(Name(client) + "|" + p + "|" + line, "");
}

struct Result {
  std::vector<double> ms;
  long ok = 0, refused = 0, failed = 0;
};

// Runs body(client, round) on the clients given until seconds pass or each
// client has made maxEach requests.
Result Run(const std::vector<int>& clients, double seconds, int maxEach,
           const std::function<std::string(int, int)>& targetOf, double& elapsed, bool retry = false) {
  std::mutex lock;
  Result all;
  auto start = Clock::now();
  auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> threads;
  for (int c : clients)
    threads.emplace_back([&, c] {
      Result mine;
      for (int round = 0; round < maxEach && Clock::now() < end; round++) {
        const std::string target = targetOf(c, round);
        auto t0 = Clock::now();
        int status = Request(c, target);
        // A log-in the server could not take on is closed without a reply.
        if (retry && (status == 429 || status == 503 || status == 0) && Clock::now() < end) {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          round--;
          continue;
        }
        if (status != 200 && status != 404 && status != 429 && status != 503 && status != 0 && mine.failed == 0)
          std::fprintf(stderr, "client %d: status %d for %.40s\n", c, status, target.c_str());
        mine.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (status == 200 || status == 404) mine.ok++;
        // Closed without an answer: the cap on connections per address
        // (the previous connection's thread may not have ended yet).
        else if (status == 429 || status == 503 || status == 0) mine.refused++;
        else mine.failed++;
      }
      std::lock_guard<std::mutex> hold(lock);
      all.ms.insert(all.ms.end(), mine.ms.begin(), mine.ms.end());
      all.ok += mine.ok;
      all.refused += mine.refused;
      all.failed += mine.failed;
    });
  for (auto& t : threads) t.join();
  elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  return all;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void Report(const char* what, const Result& r, double elapsed) {
  std::printf("%-34s %7ld ok %6ld refused %4ld failed  %8.0f ok/s  p50 %6.2f ms  p99 %7.2f ms  max %7.2f ms\n",
              what, r.ok, r.refused, r.failed, static_cast<double>(r.ok) / elapsed, Percentile(r.ms, 0.5),
              Percentile(r.ms, 0.99), Percentile(r.ms, 1.0));
}

// A zorvel-server process on the first free port of 18080..18089 at or
// after from; its log goes to logFile. The pid, or -1.
pid_t StartServer(const std::string& db, const std::string& logFile, int from, bool smoke, int& port) {
  for (port = from; port <= 18089; port++) {
    pid_t pid = fork();
    if (pid == 0) {
      if (!freopen(logFile.c_str(), "w", stdout)) _exit(126);
      dup2(1, 2);
      const std::string portText = std::to_string(port);
      // The smoke checks that everything answers, not how fast: it hashes
      // passwords with little memory.
      execl(SERVER_PROGRAM, SERVER_PROGRAM, "--port", portText.c_str(), "--db", db.c_str(), "--motd", "/dev/null",
            "--hash-memory", smoke ? "8" : "64", static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 500; i++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (waitpid(pid, nullptr, WNOHANG) == pid) break;
      FILE* f = std::fopen(logFile.c_str(), "r");
      char line[512] = "";
      bool listening = false;
      while (f && !listening && std::fgets(line, sizeof line, f)) listening = std::strstr(line, "listening on");
      if (f) std::fclose(f);
      if (listening) return pid;
      if (i == 499) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  bool smoke = false;
  double seconds = 3;
  int servers = 1;
  std::string db;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--smoke")) smoke = true;
    else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--servers") && i + 1 < argc) servers = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--db") && i + 1 < argc) db = argv[++i];
    else {
      std::fprintf(stderr, "usage: server_bench [--smoke] [--seconds S] [--servers N] [--db PATH|URI]\n");
      return 2;
    }
  }
  if (smoke) seconds = 0.3;
  const int maxEach = smoke ? 20 : 100000;

  char tmpl[] = "/tmp/zorvel-server-bench-XXXXXX";
  const std::string folder = mkdtemp(tmpl);
  if (db.empty()) db = folder + "/scores.db";
  runTag = std::to_string(getpid());
  std::vector<pid_t> pids;
  for (int n = 0; n < servers; n++) {
    int port = 0;
    pid_t pid = StartServer(db, folder + "/server" + std::to_string(n) + ".log", ports.empty() ? 18080 : ports.back() + 1,
                            smoke, port);
    if (pid < 0) {
      std::fprintf(stderr, "server_bench: no server started (a free port in 18080..18089?); see %s\n", folder.c_str());
      for (pid_t p : pids) kill(p, SIGKILL), waitpid(p, nullptr, 0);
      return 1;
    }
    pids.push_back(pid);
    ports.push_back(port);
  }
  int status = 1;
  {
    std::printf("%d score server%s (%s) on 127.0.0.1:%d%s, %d clients, phases of at most %.1f s\n", servers,
                servers > 1 ? "s" : "", server::IsPostgres(db) ? "PostgreSQL" : "SQLite", ports[0],
                servers > 1 ? " and up" : "", Clients, seconds);
    std::vector<int> everyone;
    for (int c = 0; c < Clients; c++) everyone.push_back(c);
    double t = 0;

    // Every client registers: Argon2id, one hash at a time. A client turned
    // away (hasher queue full) tries again a little later, as a player would.
    Result logins = Run(everyone, smoke ? 30 : 90, 1, [](int c, int) { return LoginTarget(c); }, t, true);
    Report("log-ins (registrations)", logins, t);

    // A table to fetch: one record per client.
    Result seed = Run(everyone, 30, 1, [](int c, int) { return SubmitTarget(c, 1000 + c); }, t);
    Result fetches = Run(everyone, seconds, maxEach,
                         [](int, int) { return "//enscore/tables/" + std::to_string(GameNumber) + "/0.txt"; }, t);
    Report("table fetches", fetches, t);
    const double fetchRate = static_cast<double>(fetches.ok) / t;

    // Tables nobody has fetched before: each fetch reads the database
    // (and finds no table), as the first fetch of a table after a change.
    double uncachedTime = 0;
    Result uncached = Run(everyone, seconds, maxEach, [](int c, int round) {
      return "//enscore/tables/" + std::to_string(GameNumber) + "/" + std::to_string(1000000 + c * 100000 + round) +
             ".txt";
    }, uncachedTime);
    Report("table fetches from the database", uncached, uncachedTime);

    // Each submission beats the last, so each is a write. First as fast as
    // the clients can, within the per-address burst of 40 (less the one
    // already spent): what the store can take. Then for the phase's time at
    // the per-address limit of 20 a second: the most 50 players may send.
    double submitTime = 0;
    Result submits = Run(everyone, 30, smoke ? 5 : 35,
                         [](int c, int round) { return SubmitTarget(c, 2000 + round); }, submitTime);
    Report("submissions (burst)", submits, submitTime);
    double pacedTime = 0;
    Result paced = Run(everyone, seconds, maxEach, [](int c, int round) {
      // One every 50 ms per client, from where the burst left off.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return SubmitTarget(c, 3000 + round);
    }, pacedTime);
    Report("submissions (20/s per client)", paced, pacedTime);

    // Ten clients log in over and over while forty fetch tables.
    std::vector<int> fetchers(everyone.begin(), everyone.begin() + 40);
    std::vector<int> loggers(everyone.begin() + 40, everyone.end());
    Result mixedLogins;
    double tl = 0;
    std::thread loginLoad([&] { mixedLogins = Run(loggers, seconds, maxEach, [](int c, int) { return LoginTarget(c); }, tl); });
    Result mixedFetches = Run(fetchers, seconds, maxEach,
                              [](int, int) { return "//enscore/tables/" + std::to_string(GameNumber) + "/0.txt"; }, t);
    loginLoad.join();
    Report("table fetches beside log-ins", mixedFetches, t);
    Report("log-ins beside them", mixedLogins, tl);

    const bool allAnswered =
        logins.failed + seed.failed + fetches.failed + uncached.failed + submits.failed + paced.failed +
            mixedFetches.failed ==
        0;
    std::printf("targets: fetches >= 2000/s with p99 < 20 ms, submissions >= 500/s (measured %.0f/s, p99 %.2f ms; "
                "%.0f/s in a burst, %.0f/s paced, p99 %.2f ms)\n",
                fetchRate, Percentile(fetches.ms, 0.99), static_cast<double>(submits.ok) / submitTime,
                static_cast<double>(paced.ok) / pacedTime, Percentile(paced.ms, 0.99));
    status = allAnswered && seed.ok == Clients ? 0 : 1;
    if (status) std::printf("some requests failed\n");
  }
  for (pid_t p : pids) {
    kill(p, SIGTERM);
    int ended = 0;
    waitpid(p, &ended, 0);
    if (!WIFEXITED(ended) || WEXITSTATUS(ended) != 0) status = 1;
  }
  std::error_code ec;
  if (status == 0) std::filesystem::remove_all(folder, ec);
  else std::printf("the servers' logs are in %s\n", folder.c_str());
  return status;
}
