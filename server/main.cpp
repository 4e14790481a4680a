// zorvel-server: the game's score server. Answers the game's log-in, score
// submission and table-file requests over HTTP, keeping accounts and
// records in an SQLite file or a PostgreSQL database.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include <pthread.h>

#include "server/http_server.h"
#include "server/open_store.h"
#include "server/requests.h"
#include "server/sqlite_store.h"
#include "server/store.h"

namespace {

// Printed to stdout with exit status 0 for --help, and to stderr with status 2 after an unknown
// option or one whose value is missing.
constexpr const char* Usage =
    "Usage: zorvel-server [OPTION]...\n"
    "       zorvel-server --db PATH --backup FILE\n"
    "\n"
    "The score server of Zorvel Keep: answers the game's log-in, score and\n"
    "table requests, keeping accounts and records in an SQLite file or in a\n"
    "PostgreSQL database that several servers may share.\n"
    "\n"
    "  --port N      port to listen on (default 8080)\n"
    "  --address A   IPv4 address to listen on (default 127.0.0.1;\n"
    "                0.0.0.0 for every interface)\n"
    "  --db PATH     SQLite database file, created when missing (default\n"
    "                scores.db)\n"
    "  --db postgresql://[USER@][HOST][:PORT][/DATABASE][?PARAM=VALUE...]\n"
    "                a PostgreSQL database, as a libpq connection URI; what\n"
    "                it leaves out comes from libpq's environment variables\n"
    "                (PGHOST, PGPORT, PGUSER, PGPASSWORD, PGDATABASE...), so\n"
    "                --db postgresql:// takes them all from there\n"
    "  --db-connections N\n"
    "                connections to PostgreSQL (default 4)\n"
    "  --backup FILE copy the SQLite database given by --db into FILE, while\n"
    "                servers may be using it, and end\n"
    "  --motd FILE   message of the day shown to players after a log-in\n"
    "                (at most 19 lines)\n"
    "  --max-connections N\n"
    "                connections open at once (default 512); when all are\n"
    "                taken, the slowest one still sending its request makes\n"
    "                room for the next\n"
    "  --connections-per-address N\n"
    "                connections open at once from one address (default 8)\n"
    "  --request-seconds S\n"
    "                time a request has to arrive whole (default 5)\n"
    "  --hash-memory MIB\n"
    "                memory of one Argon2id password hash (default 64); a\n"
    "                hash runs on each core at once\n"
    "  --trusted-proxy A\n"
    "                the address of a reverse proxy in front: its requests\n"
    "                count as coming from the last address of their\n"
    "                X-Forwarded-For header\n"
    "  --help        this text\n"
    "\n"
    "On SIGTERM or Ctrl+C it stops taking connections, finishes the requests\n"
    "under way and ends.\n";

// Stays the message unless a --motd file replaces it; with several --motd options, the last file
// read wins.
constexpr const char* DefaultMotd = "Welcome to the Zorvel Keep score tables.\nGood luck!";
// More than the 19 lines the game shows could ever need.
constexpr std::size_t MaxMotdBytes = 64 * 1024;

// Serializes log lines from the connection threads and from main, so that each line's text and its
// newline stay together.
std::mutex logLock;

// Also handed to HttpServer as its LogSink. Flushing after each line makes it appear at once even
// when stdout is a pipe or a file.
void WriteLog(const std::string& line) {
  std::lock_guard<std::mutex> hold(logLock);
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Reads at most MaxMotdBytes; a longer file is cut off at that size without error. Reaching end of
// file sets eof and fail but not bad, so a short file succeeds: a 100-byte file fills the
// 65536-byte buffer with 100 bytes, gcount is 100, and out shrinks to 100. Fails only when the
// file cannot be opened (out is then left untouched) or a read error occurs.
bool ReadSmallFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.resize(MaxMotdBytes);
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  out.resize(static_cast<std::size_t>(in.gcount()));
  return !in.bad();
}

// Base 10 with inclusive bounds. Rejects empty text and trailing characters ("80x"). A value too
// large for long comes back from strtol as LONG_MAX, which every bound in NumberOptions rejects.
// out changes only on success.
bool ParseNumber(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// The options that take a number: their bounds, and where it goes.
struct NumberOption {
  const char* name;
  long lo, hi;
  // Null for the two options whose value goes elsewhere than HttpConfig; main handles those
  // itself.
  void (*set)(server::HttpConfig&, long);
};
// Captureless lambdas convert to function pointers, which lets the table be constexpr.
// --request-seconds is stored in milliseconds: 5 becomes 5000, and the cap of 3600 gives
// 3,600,000, well within int.
constexpr NumberOption NumberOptions[] = {
    {"--port", 0, 65535, [](server::HttpConfig& h, long v) { h.port = static_cast<int>(v); }},
    {"--max-connections", 1, 100000, [](server::HttpConfig& h, long v) { h.maxConnections = static_cast<unsigned>(v); }},
    {"--connections-per-address", 1, 100000,
     [](server::HttpConfig& h, long v) { h.connectionsPerAddress = static_cast<unsigned>(v); }},
    {"--request-seconds", 1, 3600, [](server::HttpConfig& h, long v) { h.requestMs = static_cast<int>(v * 1000); }},
    {"--db-connections", 1, 100, nullptr},
    {"--hash-memory", 1, 4096, nullptr},
};

// Exact, linear match; null for every option that does not take a number.
const NumberOption* FindNumberOption(const std::string& name) {
  for (const NumberOption& o : NumberOptions)
    if (name == o.name) return &o;
  return nullptr;
}

}  // namespace

// Exit status: 0 after help, a backup or a signalled stop; 2 for a bad command line or an
// unreadable message file; 1 when the backup, the database or the listener fails.
int main(int argc, char** argv) {
  server::HttpConfig http;
  server::ServiceConfig service;
  service.motd = DefaultMotd;
  std::string dbPath = "scores.db";
  std::string backup;
  int dbConnections = 4;
  // Options apply in order, so a repeated option's last value wins.
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    // An option that needs a value but comes last on the line falls through to the
    // unknown-or-incomplete error.
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    } else if (const NumberOption* option = FindNumberOption(arg); option && hasValue) {
      long value = 0;
      if (!ParseNumber(argv[++i], option->lo, option->hi, value)) {
        std::fprintf(stderr, "zorvel-server: %s takes a number from %ld to %ld, not %s\n", option->name, option->lo,
                     option->hi, argv[i]);
        return 2;
      }
      // A null setter marks --hash-memory or --db-connections. Mebibytes become bytes by the
      // shift: 64 gives 67,108,864.
      if (option->set) option->set(http, value);
      else if (arg == "--hash-memory") service.hashing.memory = static_cast<std::size_t>(value) << 20;
      else dbConnections = static_cast<int>(value);
    } else if (arg == "--address" && hasValue) {
      // Not checked here; Start reports an address it cannot use.
      http.address = argv[++i];
    } else if (arg == "--trusted-proxy" && hasValue) {
      http.trustedProxy = argv[++i];
    } else if (arg == "--db" && hasValue) {
      dbPath = argv[++i];
    } else if (arg == "--backup" && hasValue) {
      backup = argv[++i];
    } else if (arg == "--motd" && hasValue) {
      const std::string path = argv[++i];
      // Read while parsing, so an unreadable file stops the program before any database is opened.
      if (!ReadSmallFile(path, service.motd)) {
        std::fprintf(stderr, "zorvel-server: cannot read the message of the day %s\n", path.c_str());
        return 2;
      }
    } else {
      std::fprintf(stderr, "zorvel-server: unknown or incomplete option %s\n\n%s", arg.c_str(), Usage);
      return 2;
    }
  }

  // Checked only after every option is parsed, so --db may follow --backup. The listening options
  // have no effect in this mode.
  if (!backup.empty()) {
    if (server::IsPostgres(dbPath)) {
      std::fprintf(stderr, "zorvel-server: --backup copies an SQLite file; back PostgreSQL up with pg_dump\n");
      return 2;
    }
    std::string error;
    if (!server::BackUpSqlite(dbPath, backup, error)) {
      std::fprintf(stderr, "zorvel-server: %s\n", error.c_str());
      return 1;
    }
    std::printf("zorvel-server: %s backed up into %s\n", dbPath.c_str(), backup.c_str());
    return 0;
  }

  // Stop signals are taken by this thread alone, through sigwait; the
  // server's threads start with them blocked.
  sigset_t stops;
  // The mask is set before the store and the server are made, since threads inherit their
  // creator's mask. A thread started earlier could receive SIGTERM itself, and its default action
  // would end the process without draining.
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  // Writing to a socket the peer has closed would otherwise kill the process; ignored, the write
  // fails with EPIPE instead.
  std::signal(SIGPIPE, SIG_IGN);

  // The log names a PostgreSQL database without what its URI may carry
  // after the host (a password, say).
  const std::string shownDb = server::IsPostgres(dbPath) ? "PostgreSQL" : dbPath;
  std::string error;
  // error is reused below for Start's message.
  std::unique_ptr<server::Store> opened = server::OpenStore(dbPath, error, dbConnections);
  if (!opened) {
    std::fprintf(stderr, "zorvel-server: cannot open the database %s: %s\n", shownDb.c_str(), error.c_str());
    return 1;
  }
  // opened is declared before scores and httpServer, so it is destroyed after them and the store
  // outlives every request.
  server::Store& store = *opened;
  // Other servers may write to a PostgreSQL database: a table is read
  // again at most twice a second.
  if (server::IsPostgres(dbPath)) service.tableCacheMs = 500;
  server::ScoreService scores(store, service);
  server::HttpServer httpServer(scores, http, WriteLog);
  if (!httpServer.Start(error)) {
    std::fprintf(stderr, "zorvel-server: %s\n", error.c_str());
    return 1;
  }
  // port() gives the real port, which matters when --port 0 lets the system pick one.
  WriteLog("zorvel-server listening on http://" + http.address + ":" + std::to_string(httpServer.port()) +
           "/ with database " + shownDb);

  int signal = 0;
  // Blocks until SIGTERM, SIGINT or SIGHUP arrives; signal receives which one, and any of them
  // stops the server.
  sigwait(&stops, &signal);
  WriteLog(std::string("zorvel-server stopping on ") + strsignal(signal));
  // Requests being answered finish (their records committed) before the
  // database closes.
  httpServer.Stop();
  WriteLog("zorvel-server stopped");
  return 0;
}
