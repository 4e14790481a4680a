/*
 * Exercises the game's score-server requests against a scripted network: log-in, account cleaning,
 * reply parsing, the table fetch with its conditional submission of the local best, and time
 * limits on stalled servers. SetUp clears the online, score-list, table, ranking and scramble
 * state, builds the default key and points the requests at a FakeServer installed for the host
 * "scores.test". The fake records every request path and every submission's Input value. The tests
 * therefore check both the state a request leaves behind and the exact traffic it produced.
 */
#include "online/score_requests.h"

#include <gtest/gtest.h>

#include "audio/sfx.h"
#include "base/build_info.h"
#include "base/text.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "scores/score_file.h"
#include "scores/scramble.h"
#include "ui/score_table.h"

namespace {

// A score server scripted in the test: it answers log-ins and table
// fetches with set texts and keeps every submission's parameter.
struct FakeServer {
  std::string loginBody = "Welcome!|hello";
  // An HTML error page stands for a table the server does not have yet, so with this default a
  // refresh still submits the local best.
  std::string table = "<html><HEAD><title>404</title></head></html>";
  std::vector<std::string> submissions;
  std::vector<std::string> paths;

  void Install() {
    headless::NetScript s;
    s.serve = [this](const std::string& request) {
      // Fields are counted from 1, so this takes the request's first line and then the second
      // space-separated word of it, the target path after the method.
      std::string path = FieldOf(FieldOf(request, "\n", 1), " ", 2);
      paths.push_back(path);
      std::string body = "?";
      // The three checks run in turn, so a later match overrides an earlier one; "?" is the body
      // for any other path.
      if (Find(path, "login.php")) body = loginBody;
      if (Find(path, "/tables/")) body = table;
      if (Find(path, "scores.php")) {
        // Only scores.php requests are submissions, and the text after "&Input=" is kept as it
        // arrived, still scrambled.
        submissions.push_back(FieldOf(path, "&Input=", 2));
        body = "OK";
      }
      // Every reply is a 200 with a header, so ResponseBody must split off the body at the blank
      // line.
      return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
    };
    // Only requests addressed to "scores.test" reach this script, which is why SetUp sets
    // ServerHost to that name.
    headless::SetNetScript("scores.test", s);
  }
};

struct ScoreRequests : ::testing::Test {
  FakeServer server;
  void SetUp() override {
    headless::Reset();
    ResetOnlineState();
    ResetScoreLists();
    ResetScoreTable();
    ResetRanking();
    ResetScramble();
    // BuildDefaultKey runs after ResetScramble, so each test starts from the same outer scramble
    // key.
    BuildDefaultKey();
    ServerHost = "scores.test";
    UserName = "alice";
    UserPassword = "secret";
    server.Install();
  }
};

// The name follows the score, so Entry(500, 99) is named "n500". Best slots 1 to 30 hold their own
// index and slot 0 is left alone.
Scores Entry(std::int64_t score, std::int64_t stamp) {
  Scores r;
  r.Score = score;
  r.Timestamp = stamp;
  r.Name = "n" + std::to_string(score);
  for (int i = 1; i <= 30; i++) r.Best[static_cast<std::size_t>(i)] = i;
  return r;
}

// A table file of n entries with the given scores, newest first.
std::string TableOf(const std::vector<std::int64_t>& scores) {
  std::string t;
  std::int64_t stamp = 1000;
  // Each entry takes two lines, its record line and then its bests line. Timestamps count down
  // from 1000, so TableOf({300, 200, 100}) stamps them 1000, 999 and 998, newest first.
  for (std::int64_t s : scores) t += RecordLine(Entry(s, stamp--)) + "\n" + BestsLine(Entry(s, 0)) + "\n";
  return t;
}

TEST_F(ScoreRequests, LogInSendsTheScrambledAccountAndKeepsNineteenTrimmedLines) {
  std::string motd;
  // There are 25 lines, each with two leading spaces and a trailing tab, so both the trimming and
  // the cap at 19 lines show.
  for (int i = 1; i <= 25; i++) motd += "  line " + std::to_string(i) + "\t\n";
  server.loginBody = "Welcome!|" + motd;
  LogInExchange();

  ASSERT_EQ(server.paths.size(), 1u);
  const std::string& path = server.paths[0];
  const std::string prefix = "//enscore/login.php?week=" + std::to_string(GameNumber) + "&input=";
  ASSERT_EQ(Left(path, static_cast<int>(prefix.size())), prefix);
  // Two layers: the default key outside, the game code around the account.
  const std::string outer = Unscramble(Cut(path, static_cast<int>(prefix.size()) + 1), "");
  EXPECT_EQ(FieldOf(outer, "|", 1), "alice");
  EXPECT_EQ(Unscramble(FieldOf(outer, "|", 2), GameCode), "alice|secret");

  EXPECT_EQ(LoggedIn, 1);
  EXPECT_EQ(LoginFailed, 0);
  EXPECT_EQ(RefreshStage, 1);
  // Of the 25 lines offered, 19 are kept.
  EXPECT_EQ(MotdCount, 19);
  EXPECT_EQ(MotdLines[1], "line 1");
  EXPECT_EQ(MotdLines[19], "line 19");
  // The reply is read trimmed, so its last line loses its tab.
  EXPECT_EQ(headless::DebugTraces().at(1), "MOTD" + motd.substr(0, motd.size() - 2));
}

TEST_F(ScoreRequests, OnlyTheTwoGreetingsLogIn) {
  // A reply logs in only when it starts with one of two greetings in exact case. A lower-case
  // greeting, a greeting one letter short and an HTML page all fail.
  const std::pair<std::string, int> replies[] = {
      {"Password Correct|Hi", 1}, {"Welcome!", 1},           {"WRONG PASSWORD", 0}, {"", 0},
      {"welcome!|x", 0},          {"Password Correc", 0},    {"<html>404</html>", 0},
  };
  for (const auto& [reply, ok] : replies) {
    // The state is cleared for each reply so flags from the previous one do not carry over, and
    // ServerHost is set again as in SetUp.
    ResetOnlineState();
    ServerHost = "scores.test";
    server.loginBody = reply;
    LogInExchange();
    EXPECT_EQ(LoggedIn, ok) << reply;
    EXPECT_EQ(LoginFailed, 1 - ok) << reply;
    // Only the empty reply is a server that did not answer.
    EXPECT_EQ(LoginUnanswered, reply.empty() ? 1 : 0) << reply;
    EXPECT_EQ(RefreshStage, ok) << reply;
  }
  // A failure after a success leaves the player logged in.
  LoggedIn = 1;
  server.loginBody = "WRONG PASSWORD";
  LogInExchange();
  EXPECT_EQ(LoggedIn, 1);
  EXPECT_EQ(LoginFailed, 1);
}

TEST_F(ScoreRequests, ShortAccountsAreRefusedWithoutTraffic) {
  // A three-character name here, and a three-character password below, are refused before any
  // connection. The functions return "WRONG PASSWORD" just as a server would.
  UserName = "bob";
  EXPECT_EQ(LogIn("00").body, "WRONG PASSWORD");
  UserName = "bobby";
  UserPassword = "pwd";
  EXPECT_EQ(SubmitScore("00").body, "WRONG PASSWORD");
  LogInExchange();
  EXPECT_EQ(LoginFailed, 1);
  EXPECT_TRUE(headless::NetConnections().empty());
}

// The requests only talk to the server: the account stays as the title
// screen left it, and no sound is cued by them (the page plays its own).
TEST_F(ScoreRequests, RequestsLeaveTheAccountAndTheSpeakersAlone) {
  // A sound slot is filled, so any cue made by a request would appear among the audio operations.
  SfxSounds[99] = 1;
  UserName = "al*ce";
  LogInExchange();
  EXPECT_EQ(UserName, "al*ce");
  LocalBest = Entry(10, 1);
  EmptyOnlineTable();
  FetchTableAndSubmitBest();
  SubmitRecord(Entry(20, 2));
  EXPECT_EQ(UserName, "al*ce");
  EXPECT_EQ(UserPassword, "secret");
  // Four requests in all: the log-in, the table fetch, the local best's submission (the default
  // table is an error page) and SubmitRecord.
  EXPECT_EQ(server.paths.size(), 4u);
  EXPECT_TRUE(headless::AudioOps().empty());
}

TEST_F(ScoreRequests, SanitisingReplacesEveryScriptCharacter) {
  // The 16 characters between b and z all become underscores, as does the * between a and b.
  UserName = "a*b\"'-+&?{}[]~#\\/:;z";
  UserPassword = "p*w";
  SanitiseAccount();
  EXPECT_EQ(UserName, "a_b" + std::string(16, '_') + "z");
  EXPECT_EQ(UserPassword, "p_w");
}

TEST_F(ScoreRequests, ResponseBodyIsTheTextAfterTheHeader) {
  const std::pair<std::string, std::string> cases[] = {
      {"HTTP/1.0 200 OK\nA: b\n\nbody\nline", "body\nline"},
      {"H\n\none\n\ntwo\n\nthree", "onethree"},
      {"no header end", ""},
      {"", ""},
      {"H\n\n", ""},
      {"H\n\n\n", "\n"},
  };
  // Without a blank line there is no body at all, so the result is empty rather than the whole
  // text.
  for (const auto& [in, out] : cases) EXPECT_EQ(ResponseBody(in), out) << in;
}

TEST_F(ScoreRequests, ARefreshSubmitsTheLocalBestAtMostOnceAndOnlyWhenDue) {
  struct Case {
    const char* what;
    std::string table;
    bool hasBest;
    std::size_t submissions;
  };
  std::vector<std::int64_t> thirtyHigh, twentyNineHigh, withEqual;
  for (int i = 0; i < 30; i++) thirtyHigh.push_back(1000 + i);
  for (int i = 0; i < 29; i++) twentyNineHigh.push_back(1000 + i);
  withEqual = thirtyHigh;
  // Every entry of thirtyHigh lies above the local best of 500. withEqual swaps its last entry for
  // 500, the same score as the local best.
  withEqual[29] = 500;
  // A submission is due only when there is a local best and the table either has fewer than 30
  // entries, holds one at or below the best, or is missing. A full table of higher scores gets
  // none.
  const Case cases[] = {
      {"30 entries all higher", TableOf(thirtyHigh), true, 0},
      {"29 entries all higher", TableOf(twentyNineHigh), true, 1},
      {"an equal entry", TableOf(withEqual), true, 1},
      {"several lower entries", TableOf({1, 2, 3}), true, 1},
      {"no table yet", "<html><head>Not Found</head></html>", true, 1},
      {"no local best", TableOf({1, 2}), false, 0},
      {"no table and no local best", "<HEAD>", false, 0},
  };
  for (const Case& c : cases) {
    server.submissions.clear();
    server.table = c.table;
    OnlineScores.clear();
    LocalBest.reset();
    if (c.hasBest) LocalBest = Entry(500, 99);
    // Stage 1 is where a log-in leaves the refresh, and every case must end at stage 3.
    RefreshStage = 1;
    SubmitCount = 0;
    EmptyOnlineTable();
    FetchTableAndSubmitBest();
    EXPECT_EQ(server.submissions.size(), c.submissions) << c.what;
    EXPECT_EQ(SubmitCount, static_cast<int>(c.submissions)) << c.what;
    EXPECT_EQ(RefreshStage, 3) << c.what;
  }
}

TEST_F(ScoreRequests, TheSubmissionCarriesTheAccountAndTheWholeRecord) {
  Scores best = Entry(4321, 777);
  best.Badges = 5;
  best.Best[30] = 1;
  LocalBest = best;
  FetchTableAndSubmitBest();
  ASSERT_EQ(server.submissions.size(), 1u);
  EXPECT_EQ(Find(server.paths.back(), "//enscore/scores.php?Week=214&Input="), 1);
  const std::string outer = Unscramble(server.submissions[0], "");
  EXPECT_EQ(FieldOf(outer, "|", 1), "alice");
  EXPECT_EQ(Unscramble(FieldOf(outer, "|", 2), GameCode), "alice|secret");
  // The expected record is score, name, badges and timestamp, then four zeros, BestsMarker and the
  // bests line.
  const std::string line = "4321|n4321|5|777|0|0|0|0|" + std::string(BestsMarker) + "|" + BestsLine(best);
  // This skips "alice|" (6 characters), the inner scrambled field and its separator, plus one for
  // Cut's 1-based start, leaving the record text.
  EXPECT_EQ(Cut(outer, 6 + 1 + static_cast<int>(FieldOf(outer, "|", 2).size()) + 1), line);
  EXPECT_EQ(headless::DebugTraces().back(), "-->OK");
}

TEST_F(ScoreRequests, RefreshingTwiceReplacesTheTableWithoutDuplicates) {
  server.table = TableOf({300, 200, 100});
  Scores other = Entry(50, 1);
  other.Level = 2;
  other.GameMode = ~0;
  // The level-2 record is already in the list before the first refresh, and it survives both
  // refreshes. The three table entries are not added twice, so four remain.
  OnlineScores.push_back(other);
  for (int round = 0; round < 2; round++) {
    EmptyOnlineTable();
    FetchTableAndSubmitBest();
    // Both counters are reset between rounds, as a new refresh would start.
    RefreshStage = 0;
    SubmitCount = 0;
  }
  ASSERT_EQ(OnlineScores.size(), 4u);
  std::vector<std::int64_t> scores;
  for (const Scores& r : OnlineScores) {
    EXPECT_EQ(r.GameMode, -1);
    scores.push_back(r.Score);
  }
  // Newest first: the table's entries by their timestamps, the older record
  // of another level last.
  EXPECT_EQ(scores, (std::vector<std::int64_t>{300, 200, 100, 50}));
  EXPECT_EQ(server.paths.front(), "//enscore/tables/214/0.txt");
}

// A server that lets the fetch run out of time (silent after connecting, or
// never completing the connection) is not asked for the submission too, so
// the game waits out one limit; a refusal costs nothing and the submission
// is still tried.
TEST_F(ScoreRequests, AStalledServerHoldsTheRefreshForOneTimeLimitOnly) {
  struct Case {
    const char* name;
    headless::NetScript::Kind kind;
    bool closes;
    int submissions;
    std::uint32_t ms;
  } cases[] = {
      {"silent", headless::NetScript::Answer, false, 0, 10000},
      {"never connects", headless::NetScript::NeverConnect, true, 0, 5000},
      {"refuses", headless::NetScript::Refuse, true, 1, 0},
  };
  // A silent server costs its 10000 ms read limit and a connection that never completes costs 5000
  // ms. Neither is followed by a submission, while a refusal takes no time and the submission is
  // still sent.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::Reset();
    headless::NetScript script;
    script.kind = c.kind;
    script.closes = c.closes;
    headless::SetNetScript("scores.test", script);
    LocalBest = Entry(10, 1);
    SubmitCount = 0;
    FetchTableAndSubmitBest();
    EXPECT_EQ(RefreshStage, 3);
    int submissions = 0;
    // Submissions are counted by the "-->" prefix of their traces, as in the "-->OK" trace of a
    // sent submission.
    for (const std::string& t : headless::DebugTraces()) submissions += Left(t, 3) == "-->";
    EXPECT_EQ(submissions, c.submissions);
    EXPECT_EQ(plat::Millisecs(), c.ms);
  }
  // A log-in to a silent server is cut off after its limit too.
  headless::Reset();
  headless::NetScript silent;
  // A script that answers but never closes makes the log-in wait out the same 10000 ms as the
  // silent fetch.
  silent.closes = false;
  headless::SetNetScript("scores.test", silent);
  LogInExchange();
  EXPECT_EQ(LoginFailed, 1);
  EXPECT_EQ(LoginUnanswered, 1);
  EXPECT_EQ(plat::Millisecs(), 10000u);
}

}  // namespace
