#include "online/score_requests.h"

#include "base/build_info.h"
#include "base/log.h"
#include "base/text.h"
#include "online/http.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "scores/ranking.h"
#include "scores/score_file.h"
#include "scores/scramble.h"

#ifndef ZORVEL_SERVER_HOST
#define ZORVEL_SERVER_HOST "127.0.0.1:8080"
#endif

std::string ServerHost = ZORVEL_SERVER_HOST;
int LoggedIn = 0;
int LoginFailed = 0;
int LoginUnanswered = 0;
int RefreshStage = 0;
int SubmitCount = 0;
std::string MotdLines[20];
int MotdCount = 0;

namespace {

// Characters the account may not hold, each replaced by "_" in this order.
constexpr char AccountReplaced[] = "*\"'-+&?{}[]~#\\/:;";
static_assert(sizeof AccountReplaced == 18, "17 characters replaced");

constexpr int MotdMax = 19;
constexpr int TableEntriesMax = 30;
constexpr char WrongPassword[] = "WRONG PASSWORD";

std::string Sanitised(std::string text) {
  for (const char* c = AccountReplaced; *c; c++)
    for (char& t : text)
      if (t == *c) t = '_';
  return text;
}

// One request: a fresh client, one GET, closed again, and the reply.
ServerReply Request(const std::string& path) {
  Thttp http;
  std::string response;
  const std::uint32_t startMs = plat::Millisecs();
  if (http.Open(ServerHost, 0) == 1) response = http.Get(path);
  http.Close();
  const std::uint32_t waitedMs = plat::Millisecs() - startMs;
  if (response.empty()) LogLine("\tNo reply from the score server " + ServerHost);
  return {ResponseBody(response), response.empty() && waitedMs >= static_cast<std::uint32_t>(HttpConnectLimitMs)};
}

bool AccountTooShort() { return UserName.size() < 4 || UserPassword.size() < 4; }

// The account layer every identified request carries.
std::string AccountLayer() { return Scramble(UserName + "|" + UserPassword, GameCode); }

}  // namespace

void SanitiseAccount() {
  UserName = Sanitised(UserName);
  UserPassword = Sanitised(UserPassword);
}

ServerReply LogIn(const std::string& input) {
  if (AccountTooShort()) return {WrongPassword};
  return Request("/enscore/login.php?week=" + std::to_string(GameNumber) + "&input=" + input);
}

ServerReply SubmitScore(const std::string& input) {
  if (AccountTooShort()) return {WrongPassword};
  return Request("/enscore/scores.php?Week=" + std::to_string(GameNumber) + "&Input=" + input);
}

ServerReply FetchTable(const std::string& tableId) {
  return Request("/enscore/tables/" + std::to_string(GameNumber) + "/" + tableId + ".txt");
}

std::string ResponseBody(const std::string& response) {
  // A deliberate walk rather than a search: text after a second empty line
  // is skipped until a third one, as the server's replies have always
  // been read.
  std::string body;
  bool inside = false;
  const std::size_t n = response.size();
  for (std::size_t i = 0; i < n; i++) {
    if (i + 1 < n && response[i] == '\n' && response[i + 1] == '\n') {
      inside = !inside;
      i += 2;
    }
    if (inside && i < n) body += response[i];
  }
  return body;
}

std::string TableId() { return std::to_string(TableMode + TableLevel * 100 + TableFlags * 1000); }

std::string SubmissionLine(const Scores& record) {
  return RecordLine(record) + "|" + BestsMarker + "|" + BestsLine(record);
}

LoginReply ReadLoginReply(const std::string& reply) {
  LoginReply read;
  if (Left(reply, 16) != "Password Correct" && Left(reply, 8) != "Welcome!") return read;
  read.welcome = true;
  const std::string motd = FieldOf(reply, "|", 2);
  plat::DebugTrace("MOTD" + motd);
  // Lines past the 19th are never kept, so the walk stops there: a huge
  // message cannot cost more than 19 lines' work.
  for (int j = 1; static_cast<int>(read.motd.size()) < MotdMax; j++) {
    const std::string line = FieldOf(motd, "\n", j);
    if (line.empty() || line == "-+-") break;
    read.motd.push_back(Trim(line));
  }
  return read;
}

bool IsMissingTable(const std::string& table) { return Find(Upper(table), "<HEAD>") > 0; }

std::vector<Scores> ReadTableReply(const std::string& table) {
  std::vector<Scores> entries;
  if (IsMissingTable(table)) return entries;
  for (int k = 1; k <= TableEntriesMax; k++) {
    const std::string a = FieldOf(table, "\n", 2 * k - 1);
    if (a.find('|') == std::string::npos) continue;
    Scores r = RecordFromText(a, FieldOf(table, "\n", 2 * k));
    r.GameMode = ~r.GameMode;
    entries.push_back(std::move(r));
  }
  return entries;
}

void LogInExchange() {
  const std::string reply = LogIn(Scramble(UserName + "|" + AccountLayer(), "")).body;
  LoginFailed = 1;
  LoginUnanswered = reply.empty() ? 1 : 0;
  RefreshStage = RefreshIdle;
  const LoginReply read = ReadLoginReply(reply);
  if (read.welcome) {
    LoggedIn = 1;
    LoginFailed = 0;
    RefreshStage = RefreshEmptying;
    MotdCount = 0;
    for (const std::string& line : read.motd) MotdLines[++MotdCount] = line;
  }
  plat::DebugTrace(reply);
}

void SubmitRecord(const Scores& record) {
  const ServerReply reply =
      SubmitScore(Scramble(UserName + "|" + AccountLayer() + "|" + SubmissionLine(record), ""));
  plat::DebugTrace("-->" + reply.body);
}

void EmptyOnlineTable() {
  const int mode = ~TableMode;
  OnlineScores.remove_if([&](const Scores& r) {
    return r.GameMode == mode && r.Level == TableLevel && r.GameFlags == TableFlags;
  });
  RefreshStage = RefreshFetching;
}

void FetchTableAndSubmitBest() {
  const ServerReply fetched = FetchTable(TableId());
  const std::string& table = fetched.body;
  RankLocalTable(TableMode, TableLevel, TableFlags);
  // The local best is offered at most once per refresh: when the table
  // does not exist yet, when it scores at least one fetched entry, or when
  // the table still has room. A server that let the fetch run out of time
  // is not asked again: the submission would hold the game for a second
  // time limit and fail the same way. A refused connection costs nothing,
  // so the submission is still tried then.
  auto submitBest = [&fetched] {
    if (SubmitCount != 0 || !LocalBest || fetched.timedOut) return;
    SubmitCount++;
    const Scores best = *LocalBest;
    SubmitRecord(best);
  };
  if (IsMissingTable(table)) {
    submitBest();
  } else {
    const std::vector<Scores> entries = ReadTableReply(table);
    for (const Scores& entry : entries) {
      OnlineScores.push_back(entry);
      if (LocalBest && LocalBest->Score >= entry.Score) submitBest();
    }
    if (static_cast<int>(entries.size()) < TableEntriesMax) submitBest();
    SortScores(LocalScores);
    SortScores(OnlineScores);
  }
  RefreshStage = RefreshDone;
}

void ResetOnlineState() {
  ServerHost = ZORVEL_SERVER_HOST;
  LoggedIn = LoginFailed = LoginUnanswered = SubmitCount = 0;
  RefreshStage = RefreshIdle;
  for (std::string& l : MotdLines) l.clear();
  MotdCount = 0;
}
