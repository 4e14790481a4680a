#include "server/requests.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "base/build_info.h"
#include "base/text.h"
#include "scores/scramble.h"

namespace server {

namespace {

// The games this server keeps tables for: the shipped one. Each has the
// build constants its scrambling keys come from.
struct GameKeys {
  int number;
  const char* familyPrefix;
  const char* title;
  const char* secondTitle;
  const char* code;
};
constexpr GameKeys ServedGames[] = {
    {GameNumber, FamilyPrefix, GameTitle, SecondTitle, GameCode},
};

constexpr std::size_t MaxInputDigits = 8192;
constexpr std::size_t MinAccountLength = 4;
constexpr std::size_t MaxAccountName = 64;
constexpr std::size_t MaxPassword = 128;
constexpr std::size_t MaxRecordName = 64;
constexpr int MaxMotdLines = 19;
constexpr std::size_t MaxMotdLine = 100;
constexpr int TableEntries = 30;
constexpr std::size_t MaxCachedTables = 4096;

constexpr const char* WrongPassword = "WRONG PASSWORD";
constexpr const char* NotFoundPage =
    "<HTML><HEAD><TITLE>404 Not Found</TITLE></HEAD><BODY><H1>Not Found</H1></BODY></HTML>";

Reply Text(int status, const std::string& body, const std::string& note) {
  Reply r;
  r.status = status;
  r.body = body;
  r.note = note;
  return r;
}

// The server cannot answer now (the hasher is full, the database failed):
// no reply, as the game reads a server that is out of order.
Reply Unanswered(int status, const std::string& note) {
  Reply r = Text(status, "", note + ", closed without a reply");
  r.unanswered = true;
  return r;
}

bool AllDigits(const std::string& text, std::size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A decimal integer as RecordLine writes it: an optional minus and 1 to 18
// digits, nothing else.
bool StrictInt(const std::string& text, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  std::string digits = text.substr(start);
  if (!AllDigits(digits, 18)) return false;
  std::int64_t v = std::stoll(digits);
  if (start) v = -v;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == separator) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// Value of parameter name in a query; names match in any letter case, as
// the game's two scripts spell theirs differently. The first one counts.
bool Param(const std::string& query, const std::string& name, std::string& value) {
  for (const std::string& pair : Split(query, '&')) {
    std::size_t eq = pair.find('=');
    if (eq == std::string::npos) continue;
    if (Upper(pair.substr(0, eq)) == Upper(name)) {
      value = pair.substr(eq + 1);
      return true;
    }
  }
  return false;
}

bool UpperHex(const std::string& text) {
  if (text.size() < 26 || text.size() > MaxInputDigits || text.size() % 2) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

bool PlainBytes(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
  return true;
}

struct Account {
  std::string name;
  std::string password;
  // What followed the account layer in the outer one (the submission line).
  std::string rest;
};

// Opens the two layers of an input parameter: the outer one with the
// game's default key holds the name, the account layer and, for a
// submission, the record; the account layer with the game code holds the
// name again and the password. Empty note when it all checks out.
std::string OpenInput(const std::string& query, const char* weekName, const char* inputName,
                      bool withRecord, int& game, Account& account,
                      const std::map<int, std::pair<std::string, std::string>>& keys) {
  std::string week, input;
  if (!Param(query, weekName, week) || !Param(query, inputName, input)) return "missing parameter";
  if (!AllDigits(week, 9)) return "bad game number";
  game = std::stoi(week);
  auto k = keys.find(game);
  if (k == keys.end()) return "unknown game";
  if (!UpperHex(input)) return "bad input";
  const std::string outer = Unscramble(input, k->second.first);
  std::size_t bar1 = outer.find('|');
  if (bar1 == std::string::npos) return "bad input";
  std::size_t bar2 = outer.find('|', bar1 + 1);
  if (withRecord != (bar2 != std::string::npos)) return "bad input";
  account.name = outer.substr(0, bar1);
  const std::string layer = withRecord ? outer.substr(bar1 + 1, bar2 - bar1 - 1) : outer.substr(bar1 + 1);
  if (withRecord) account.rest = outer.substr(bar2 + 1);
  const std::string inner = Unscramble(layer, k->second.second);
  if (Left(inner, static_cast<int>(account.name.size()) + 1) != account.name + "|") return "bad account layer";
  account.password = inner.substr(account.name.size() + 1);
  if (account.name.size() < MinAccountLength || account.name.size() > MaxAccountName ||
      !PlainBytes(account.name))
    return "bad account name";
  if (account.password.size() < MinAccountLength || account.password.size() > MaxPassword ||
      !PlainBytes(account.password))
    return "bad password";
  return "";
}

std::map<int, std::pair<std::string, std::string>> MakeKeys() {
  std::map<int, std::pair<std::string, std::string>> keys;
  for (const GameKeys& g : ServedGames)
    keys[g.number] = {DefaultKeyFor(std::string(g.familyPrefix) + " " + g.title, g.secondTitle, g.number),
                      g.code};
  return keys;
}

const std::map<int, std::pair<std::string, std::string>>& Keys() {
  static const auto keys = MakeKeys();
  return keys;
}

}  // namespace

std::string CleanMotd(const std::string& text) {
  std::string out;
  int lines = 0;
  for (std::string line : SplitLines(text)) {
    std::string clean;
    for (char c : line) {
      if (c == '|') c = '/';
      if (c == '\t') c = ' ';
      if (static_cast<unsigned char>(c) >= 32 && c != 127) clean += c;
    }
    clean = Left(clean, static_cast<int>(MaxMotdLine));
    if (lines == MaxMotdLines) break;
    // A blank line keeps its place as one space.
    if (Trim(clean).empty()) clean.assign(1, ' ');
    out += (lines++ ? "\n" : "") + clean;
  }
  // Blank lines at the end carry nothing.
  while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\n ") == 0) out.resize(out.size() - 2);
  if (out == " ") out.clear();
  return out;
}

Reply NotFound(const std::string& note) {
  Reply r = Text(404, NotFoundPage, note);
  r.contentType = "text/html";
  return r;
}

int TableIdOf(const Scores& r) { return r.GameMode + r.Level * 100 + r.GameFlags * 1000; }

bool ParseSubmission(const std::string& line, Scores& r) {
  const std::string marker = std::string("|") + BestsMarker + "|";
  std::size_t at = line.find(marker);
  if (at == std::string::npos || line.find(marker, at + 1) != std::string::npos) return false;
  const std::vector<std::string> fields = Split(line.substr(0, at), '|');
  const std::vector<std::string> bests = Split(line.substr(at + marker.size()), '|');
  if (fields.size() != 8 || bests.size() != 30) return false;
  std::int64_t v[8] = {};
  // Score, Name, Badges, Timestamp, Level, GameMode, GameFlags, Quit; a
  // timestamp counts 32140800 per year, so 10000 years bound it. Level and
  // mode stay below the places they take in the table number.
  constexpr std::int64_t Lo[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  constexpr std::int64_t Hi[8] = {INT64_MAX / 2, 0, 65535, 10000LL * 32140800, 9, 99, 999999, 1};
  for (int i = 0; i < 8; i++)
    if (i != 1 && !StrictInt(fields[static_cast<std::size_t>(i)], Lo[i], Hi[i], v[i])) return false;
  std::string name = Trim(fields[1]);
  if (name.size() > MaxRecordName || !PlainBytes(name)) return false;
  // "<HEAD>" in a table makes the game take the whole table for missing.
  if (Upper(name).find("<HEAD>") != std::string::npos) return false;
  r = Scores{};
  r.Score = v[0];
  r.Name = name;
  r.Badges = static_cast<std::int32_t>(v[2]);
  r.Timestamp = v[3];
  r.Level = static_cast<std::int32_t>(v[4]);
  r.GameMode = static_cast<std::int32_t>(v[5]);
  r.GameFlags = static_cast<std::int32_t>(v[6]);
  r.Quit = static_cast<std::int32_t>(v[7]);
  for (int i = 0; i < 30; i++) {
    std::int64_t b = 0;
    if (!StrictInt(bests[static_cast<std::size_t>(i)], 0, INT32_MAX, b)) return false;
    r.Best[static_cast<std::size_t>(i + 1)] = static_cast<std::int32_t>(b);
  }
  return true;
}

ScoreService::ScoreService(Store& store, const ServiceConfig& config)
    : store_(store),
      motd_(CleanMotd(config.motd)),
      passwords_(config.hashing),
      logins_(config.loginBurst, config.loginPerSecond),
      submissions_(config.submitBurst, config.submitPerSecond),
      accountGuesses_(config.accountBurst, config.accountPerSecond),
      tableCacheMs_(config.tableCacheMs) {}

bool ScoreService::MayCheck(const std::string& account, const std::string& address) {
  return passwords_.KnownAddress(account, address) || accountGuesses_.Has(account);
}

void ScoreService::Failed(const std::string& account, const std::string& address, bool addressCounted) {
  if (!addressCounted) logins_.Take(address);
  if (!passwords_.KnownAddress(account, address)) accountGuesses_.Take(account);
}

Reply ScoreService::Handle(const std::string& method, const std::string& target, const std::string& address) {
  if (method != "GET" && method != "HEAD") {
    Reply r = Text(405, "Method Not Allowed", "method not allowed");
    return r;
  }
  // The game sends "GET /" before paths that start with "/"; a browser
  // sends one "/". Both name the same files.
  std::size_t start = 0;
  while (start < 2 && start < target.size() && target[start] == '/') start++;
  if (start == 0) return NotFound("bad target");
  std::size_t q = target.find('?');
  const std::string path = target.substr(start, q == std::string::npos ? std::string::npos : q - start);
  const std::string query = q == std::string::npos ? "" : target.substr(q + 1);
  if (path == "enscore/login.php") return LogIn(query, address);
  if (path == "enscore/scores.php") return Submit(query, address);
  const std::string tables = "enscore/tables/";
  if (path.compare(0, tables.size(), tables) == 0) {
    const std::string rest = path.substr(tables.size());
    std::size_t slash = rest.find('/');
    const std::string suffix = ".txt";
    if (slash != std::string::npos && rest.size() > slash + suffix.size() &&
        rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) == 0)
      return Table(rest.substr(0, slash), rest.substr(slash + 1, rest.size() - slash - 1 - suffix.size()));
  }
  return NotFound("no such path");
}

Reply ScoreService::LogIn(const std::string& query, const std::string& address) {
  if (!logins_.Take(address)) return Text(429, WrongPassword, "log-ins over the rate limit");
  int game = 0;
  Account account;
  std::string bad = OpenInput(query, "week", "input", false, game, account, Keys());
  if (!bad.empty()) return Text(400, WrongPassword, bad);
  std::string hash;
  Lookup found = store_.FindAccount(account.name, hash);
  if (found == Lookup::Missing) {
    if (passwords_.Hash(address, account.password, hash) != PasswordCheck::Right)
      return Unanswered(503, "hasher busy");
    // The store decides who registers a name: one insert wins, and a
    // log-in that lost the race is checked against the winner's hash.
    switch (store_.AddAccount(account.name, hash)) {
      case AddOutcome::Added:
        passwords_.Registered(account.name, address, account.password);
        return Text(200, "Welcome!|" + motd_, "registered " + account.name);
      case AddOutcome::Taken: found = store_.FindAccount(account.name, hash); break;
      case AddOutcome::Failed: found = Lookup::Failed; break;
    }
  }
  if (found != Lookup::Found) return Unanswered(500, "database: " + store_.error());
  if (!MayCheck(account.name, address))
    return Text(429, WrongPassword, "password checks for " + account.name + " over the account's limit");
  switch (passwords_.Verify(account.name, address, hash, account.password)) {
    case PasswordCheck::Right: return Text(200, "Password Correct|" + motd_, "logged in " + account.name);
    case PasswordCheck::Busy: return Unanswered(503, "hasher busy");
    default:
      Failed(account.name, address, true);
      return Text(403, WrongPassword, "wrong password for " + account.name);
  }
}

Reply ScoreService::Submit(const std::string& query, const std::string& address) {
  if (!submissions_.Take(address)) return Text(429, "TOO MANY REQUESTS", "submissions over the rate limit");
  int game = 0;
  Account account;
  std::string bad = OpenInput(query, "Week", "Input", true, game, account, Keys());
  if (!bad.empty()) return Text(400, WrongPassword, bad);
  Scores record;
  if (!ParseSubmission(account.rest, record)) return Text(400, "BAD RECORD", "bad record from " + account.name);
  // Every password check counts against the same limits as a log-in's.
  if (!logins_.Has(address) || !MayCheck(account.name, address))
    return Text(429, "TOO MANY REQUESTS", "password checks over the rate limit");
  // A remembered password belongs to an account that exists (accounts are
  // never removed), so a logged-in player's submission needs no look-up.
  PasswordCheck check = passwords_.Remembered(account.name, account.password);
  bool counted = false;
  if (check == PasswordCheck::Unknown) {
    std::string hash;
    const Lookup found = store_.FindAccount(account.name, hash);
    if (found == Lookup::Failed) return Unanswered(500, "database: " + store_.error());
    if (found == Lookup::Missing) {
      logins_.Take(address);
      return Text(403, WrongPassword, "unknown account " + account.name);
    }
    // A hash costs as much as a log-in, and counts as one.
    if (!logins_.Take(address)) return Text(429, "TOO MANY REQUESTS", "password checks over the rate limit");
    counted = true;
    check = passwords_.Verify(account.name, address, hash, account.password);
  }
  if (check == PasswordCheck::Busy) return Unanswered(503, "hasher busy");
  if (check != PasswordCheck::Right) {
    Failed(account.name, address, counted);
    return Text(403, WrongPassword, "wrong password for " + account.name);
  }
  const int table = TableIdOf(record);
  switch (store_.SubmitBest(game, table, account.name, record)) {
    case SubmitOutcome::Stored:
      Forget(game, table);
      return Text(200, "OK", "stored " + std::to_string(record.Score) + " for " + account.name);
    case SubmitOutcome::Kept:
      return Text(200, "OK", "kept the better record of " + account.name);
    default: return Unanswered(500, "database: " + store_.error());
  }
}

Reply ScoreService::Table(const std::string& gameText, const std::string& tableText) {
  if (!AllDigits(gameText, 9) || !AllDigits(tableText, 9)) return NotFound("no such path");
  const int game = std::stoi(gameText);
  const int table = std::stoi(tableText);
  if (!Keys().count(game)) return NotFound("unknown game");
  std::shared_ptr<const std::string> body;
  const auto now = std::chrono::steady_clock::now();
  std::uint64_t forgotten = 0;
  {
    std::lock_guard<std::mutex> hold(cacheLock_);
    auto it = tables_.find({game, table});
    if (it != tables_.end() &&
        (tableCacheMs_ < 0 || now - it->second.read < std::chrono::milliseconds(tableCacheMs_)))
      return it->second.body ? Text(200, *it->second.body, "table " + tableText)
                             : NotFound("no records in table " + tableText);
    forgotten = forgotten_;
  }
  std::vector<StoredRecord> rows;
  if (!store_.Best(game, table, TableEntries, rows)) return Unanswered(500, "database: " + store_.error());
  std::string text;
  for (const StoredRecord& row : rows) text += RecordLine(row.record) + "\n" + BestsLine(row.record) + "\n";
  if (!text.empty()) body = std::make_shared<const std::string>(std::move(text));
  {
    // Kept only when no submission changed a table while this one was
    // read: what was read might be from before it.
    std::lock_guard<std::mutex> hold(cacheLock_);
    if (forgotten_ == forgotten) {
      if (tables_.size() >= MaxCachedTables) tables_.clear();
      tables_[{game, table}] = CachedTable{body, now};
    }
  }
  if (!body) return NotFound("no records in table " + tableText);
  return Text(200, *body, "table " + tableText);
}

void ScoreService::Forget(int game, int table) {
  std::lock_guard<std::mutex> hold(cacheLock_);
  tables_.erase({game, table});
  forgotten_++;
}

}  // namespace server
