// The score server's answers, driven straight through its request handling.
#include "server/requests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "base/build_info.h"
#include "base/text.h"
#include "scores/scramble.h"
#include "server_test_support.h"

namespace {

using namespace servertest;

// Drives the score service straight through ScoreService::Handle via ServerFixture, with no
// network, once for each storage back end; the PostgreSQL run is skipped when no server is given.
// Each test builds request targets the way the game does and checks the status and body of each
// Reply. Many tests call Restart, which reopens the store and service so that only what reached
// the database decides the outcome. The rate-limit tests shrink the per-address, log-in and
// per-account buckets of a Cheap config so that the limits are reached within a few requests.
// Three tests outside the suite cover the hasher under load, RateLimit refilling and CleanMotd.
class ServerRequests : public BothBackends {};
ON_BOTH_BACKENDS(ServerRequests);

TEST_P(ServerRequests, RegistersThenLogsInAndRefusesAWrongPassword) {
  ServerFixture f(GetParam());
  // The first log-in of an unknown name registers it and answers "Welcome!"; later log-ins answer
  // "Password Correct". Either word is followed by a bar and the message of the day set by Cheap.
  server::Reply first = f.Get(LoginTarget("alice", "secret1"));
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.body, "Welcome!|Hello\nsecond line");
  server::Reply again = f.Get(LoginTarget("alice", "secret1"));
  EXPECT_EQ(again.body, "Password Correct|Hello\nsecond line");
  server::Reply wrong = f.Get(LoginTarget("alice", "secret2"));
  EXPECT_EQ(wrong.status, 403);
  EXPECT_EQ(wrong.body, "WRONG PASSWORD");

  // After a restart (nothing remembered in memory) the stored hash decides.
  f.Restart();
  EXPECT_EQ(f.Get(LoginTarget("alice", "secret2")).body, "WRONG PASSWORD");
  // Left(..., 16) is exactly the length of "Password Correct", so the message of the day after it
  // is ignored.
  EXPECT_EQ(Left(f.Get(LoginTarget("alice", "secret1")).body, 16), "Password Correct");
  std::string hash;
  ASSERT_EQ(f.store->FindAccount("alice", hash), server::Lookup::Found);
  // The stored hash is an Argon2id string, and the plain password appears nowhere in it.
  EXPECT_EQ(Left(hash, 10), "$argon2id$");
  EXPECT_EQ(hash.find("secret1"), std::string::npos);
}

TEST_P(ServerRequests, SubmissionIsStoredAndServedInTheTableFile) {
  ServerFixture f(GetParam());
  // With no record yet the table file is missing, but the 404 still carries an HTML page with a
  // head.
  EXPECT_EQ(f.Get(TableTarget(0)).status, 404);
  EXPECT_NE(Upper(f.Get(TableTarget(0)).body).find("<HEAD>"), std::string::npos);

  ASSERT_EQ(f.Get(LoginTarget("alice", "secret1")).status, 200);
  ASSERT_EQ(f.Get(LoginTarget("bobby", "hunter22"), "10.0.0.2").status, 200);
  const Scores a = MakeRecord(1500, "Alice", 64000000000);
  const Scores b = MakeRecord(900, "Bob", 64000000100);
  EXPECT_EQ(f.Get(SubmitTarget("alice", "secret1", SubmissionLine(a))).status, 200);
  EXPECT_EQ(f.Get(SubmitTarget("bobby", "hunter22", SubmissionLine(b))).status, 200);
  // The same record again, and a lower one, change nothing.
  EXPECT_EQ(f.Get(SubmitTarget("alice", "secret1", SubmissionLine(a))).status, 200);
  EXPECT_EQ(f.Get(SubmitTarget("alice", "secret1", SubmissionLine(MakeRecord(10, "Alice", 1)))).status, 200);

  server::Reply table = f.Get(TableTarget(0));
  ASSERT_EQ(table.status, 200);
  // Each record takes two lines, its RecordLine and then its BestsLine, highest score first, each
  // ending in a newline. The repeated and the lower submissions left Alice's single entry at 1500.
  EXPECT_EQ(table.body, RecordLine(a) + "\n" + BestsLine(a) + "\n" + RecordLine(b) + "\n" + BestsLine(b) + "\n");
  // Read back as the game reads a table entry, every field survives.
  Scores back = RecordFromText(FieldOf(table.body, "\n", 1), FieldOf(table.body, "\n", 2));
  EXPECT_EQ(RecordLine(back), RecordLine(a));
  EXPECT_EQ(BestsLine(back), BestsLine(a));

  // A better score replaces the account's record; it survives a restart.
  const Scores better = MakeRecord(2000, "Alice", 64000000200);
  EXPECT_EQ(f.Get(SubmitTarget("alice", "secret1", SubmissionLine(better))).status, 200);
  f.Restart();
  EXPECT_EQ(f.Get(TableTarget(0)).body,
            RecordLine(better) + "\n" + BestsLine(better) + "\n" + RecordLine(b) + "\n" + BestsLine(b) + "\n");

  // Records of another table stay out of this one.
  Scores other = MakeRecord(5, "Alice", 7);
  // A record with Level 1 is served in table 100 alone. Table 0 keeps its four lines, so its fifth
  // field reads "-+-", the value these tests expect past the last line.
  other.Level = 1;
  EXPECT_EQ(f.Get(SubmitTarget("alice", "secret1", SubmissionLine(other))).status, 200);
  EXPECT_EQ(f.Get(TableTarget(100)).body, RecordLine(other) + "\n" + BestsLine(other) + "\n");
  EXPECT_EQ(FieldOf(f.Get(TableTarget(0)).body, "\n", 5), "-+-");
}

TEST_P(ServerRequests, TableFileHoldsTheBestThirty) {
  server::ServiceConfig config = ServerFixture::Cheap();
  ServerFixture f(config, GetParam());
  // Each of the 32 players logs in and submits from its own address, with a score of i times 10.
  for (int i = 1; i <= 32; i++) {
    const std::string name = "player" + std::to_string(i);
    const std::string address = "10.0.1." + std::to_string(i);
    ASSERT_EQ(f.Get(LoginTarget(name, "pass"), address).status, 200);
    ASSERT_EQ(f.Get(SubmitTarget(name, "pass", SubmissionLine(MakeRecord(i * 10, name, i))), address).status, 200);
  }
  const std::string body = f.Get(TableTarget(0)).body;
  // Highest first: player32 with 320 heads the file. The thirtieth record, in fields 59 and 60, is
  // player3 with 30, so player2 and player1 are left out and field 61 is past the end.
  EXPECT_EQ(FieldOf(body, "\n", 1), RecordLine(MakeRecord(320, "player32", 32)));
  EXPECT_EQ(FieldOf(body, "\n", 59), RecordLine(MakeRecord(30, "player3", 3)));
  EXPECT_EQ(FieldOf(body, "\n", 61), "-+-");
}

TEST_P(ServerRequests, SubmissionWithAWrongPasswordOrUnknownAccountIsRefused) {
  ServerFixture f(GetParam());
  ASSERT_EQ(f.Get(LoginTarget("alice", "secret1")).status, 200);
  const std::string line = SubmissionLine(MakeRecord(100, "Alice", 1));
  // Before the restart the server still remembers her registration, and a wrong password is
  // refused with 403.
  server::Reply wrong = f.Get(SubmitTarget("alice", "secret9", line));
  EXPECT_EQ(wrong.status, 403);
  EXPECT_EQ(wrong.body, "WRONG PASSWORD");
  // Nothing remembered: the stored hash refuses it too.
  f.Restart();
  EXPECT_EQ(f.Get(SubmitTarget("alice", "secret9", line)).status, 403);
  // An unknown account in a submission is refused rather than registered, and table 0 stays
  // missing.
  EXPECT_EQ(f.Get(SubmitTarget("nobody", "secret1", line)).status, 403);
  EXPECT_EQ(f.Get(TableTarget(0)).status, 404);
}

TEST_P(ServerRequests, MalformedRequestsAreRefused) {
  ServerFixture f(GetParam());
  ASSERT_EQ(f.Get(LoginTarget("alice", "secret1")).status, 200);
  const std::string good = SubmissionLine(MakeRecord(100, "Alice", 1));
  std::string tampered = LoginTarget("alice", "secret1");
  // Swaps one character near the end of the scrambled input between '0' and '1'; the altered input
  // must be refused.
  tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == '0' ? '1' : '0';
  std::string lower = LoginTarget("alice", "secret1");
  // Lower-cases everything after "input=", so this target differs from a good one only in letter
  // case.
  for (std::size_t i = lower.find("input=") + 6; i < lower.size(); i++) lower[i] = static_cast<char>(std::tolower(lower[i]));
  const std::string week = std::to_string(GameNumber);
  // An account layer scrambled with the wrong code, or naming another user.
  const std::string otherLayer = Scramble("alice|" + Scramble("bobby|secret1", GameCode), "");
  const std::string wrongCode = Scramble("alice|" + Scramble("alice|secret1", "NOTTHEKEY"), "");
  Scores outOfRange = MakeRecord(100, "Alice", 1);
  // The record is otherwise good; only Quit set to 2 makes this case fail.
  outOfRange.Quit = 2;

  struct Case {
    std::string method, target;
    int status;
  };
  // Unknown paths, path tricks, malformed table numbers and a table of an unknown week answer 404,
  // and a POST answers 405. Requests that reach login.php or scores.php with a missing, altered,
  // wrongly scrambled or wrong-week input answer 400. So do three-character names or passwords, a
  // tab in a name or a 65-character name, and records with a negative score, odd names, extra or
  // missing fields or a leading plus sign.
  const std::vector<Case> cases = {
      {"POST", LoginTarget("alice", "secret1"), 405},
      {"GET", "/", 404},
      {"GET", "//etc/passwd", 404},
      {"GET", "enscore/login.php", 404},
      {"GET", "///enscore/login.php", 404},
      {"GET", "//enscore/tables/" + week + "/../0.txt", 404},
      {"GET", "//enscore/tables/" + week + "/0x1.txt", 404},
      {"GET", "//enscore/tables/" + week + "/-1.txt", 404},
      {"GET", "//enscore/tables/" + week + "/0.txt.bak", 404},
      {"GET", "//enscore/tables/" + week + "/12345678901.txt", 404},
      {"GET", "//enscore/tables/999/0.txt", 404},
      {"GET", "//enscore/login.php", 400},
      {"GET", "//enscore/login.php?week=" + week, 400},
      {"GET", tampered, 400},
      {"GET", lower, 400},
      {"GET", "//enscore/login.php?week=999&input=" + FieldOf(LoginTarget("alice", "secret1"), "input=", 2), 400},
      {"GET", "//enscore/login.php?week=" + week + "&input=" + otherLayer, 400},
      {"GET", "//enscore/login.php?week=" + week + "&input=" + wrongCode, 400},
      {"GET", LoginTarget("abc", "secret1"), 400},
      {"GET", LoginTarget("alice", "abc"), 400},
      {"GET", LoginTarget("al\tce", "secret1"), 400},
      {"GET", LoginTarget(std::string(65, 'a'), "secret1"), 400},
      {"GET", SubmitTarget("alice", "secret1", "garbage"), 400},
      {"GET", SubmitTarget("alice", "secret1", good + "|5"), 400},
      {"GET", SubmitTarget("alice", "secret1", Left(good, static_cast<int>(good.size()) - 3)), 400},
      {"GET", SubmitTarget("alice", "secret1", "1|x|0|0|0|0|0|0|0" + FieldOf(good, "|0|0|0|0", 2)), 400},
      {"GET", SubmitTarget("alice", "secret1", SubmissionLine(MakeRecord(-5, "Alice", 1))), 400},
      {"GET", SubmitTarget("alice", "secret1", SubmissionLine(MakeRecord(5, "<head>", 1))), 400},
      {"GET", SubmitTarget("alice", "secret1", SubmissionLine(MakeRecord(5, "a\nb", 1))), 400},
      {"GET", SubmitTarget("alice", "secret1", SubmissionLine(outOfRange)), 400},
      {"GET", SubmitTarget("alice", "secret1", "+5" + good.substr(3)), 400},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each from its own address, so that no rate limit is reached.
    server::Reply r = f.service->Handle(c.method, c.target, "10.9.0." + std::to_string(++n));
    // On a mismatch the message shows the request and the reply's note.
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.target << " -> " << r.note;
    if (c.status == 404) {
      EXPECT_NE(r.body.find("<HEAD>"), std::string::npos);
    }
    // A refused log-in answers "WRONG PASSWORD" whatever the reason, just as a wrong password
    // does.
    if (c.status == 400 && c.target.find("login") != std::string::npos) {
      EXPECT_EQ(r.body, "WRONG PASSWORD");
    }
  }
  // The good form of the same submission still goes in.
  EXPECT_EQ(f.Get(SubmitTarget("alice", "secret1", good)).status, 200);
  // The 200 shows that the good submission was stored even after all the refused ones.
  EXPECT_EQ(f.Get(TableTarget(0)).status, 200);
}

TEST_P(ServerRequests, LogInsAndSubmissionsAreRateLimitedPerAddress) {
  server::ServiceConfig config = ServerFixture::Cheap();
  // Buckets of three log-ins and four submissions per address, refilled so slowly that no token
  // comes back during the test.
  config.loginBurst = 3;
  config.loginPerSecond = 0.001;
  config.submitBurst = 4;
  config.submitPerSecond = 0.001;
  ServerFixture f(config, GetParam());
  for (int i = 0; i < 3; i++) EXPECT_EQ(f.Get(LoginTarget("alice", "secret1"), "10.0.0.1").status, 200);
  server::Reply limited = f.Get(LoginTarget("alice", "secret1"), "10.0.0.1");
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.body, "WRONG PASSWORD");
  EXPECT_EQ(f.Get(LoginTarget("alice", "secret1"), "10.0.0.2").status, 200);
  // Table files are not limited.
  for (int i = 0; i < 20; i++) EXPECT_EQ(f.Get(TableTarget(0), "10.0.0.1").status, 404);

  const std::string line = SubmissionLine(MakeRecord(100, "Alice", 1));
  for (int i = 0; i < 4; i++) EXPECT_EQ(f.Get(SubmitTarget("alice", "secret1", line), "10.0.0.3").status, 200);
  EXPECT_EQ(f.Get(SubmitTarget("alice", "secret1", line), "10.0.0.3").status, 429);

  // A submission that needs a password hash also takes a log-in token: one
  // address cannot make the server hash faster than it logs in.
  f.Restart();
  // After the restart no password is in memory, so each submission needs a hash and takes a log-in
  // token too. The fourth request meets the log-in burst of three before it meets the submission
  // burst of four.
  EXPECT_EQ(f.Get(SubmitTarget("alice", "wrong1", line), "10.0.0.4").status, 403);
  EXPECT_EQ(f.Get(SubmitTarget("alice", "wrong1", line), "10.0.0.4").status, 403);
  EXPECT_EQ(f.Get(SubmitTarget("alice", "wrong1", line), "10.0.0.4").status, 403);
  EXPECT_EQ(f.Get(SubmitTarget("alice", "wrong1", line), "10.0.0.4").status, 429);
}

TEST_P(ServerRequests, WrongPasswordsInSubmissionsCountAsFailedLogIns) {
  server::ServiceConfig config = ServerFixture::Cheap();
  config.loginBurst = 3;
  config.loginPerSecond = 0.001;
  // A submission burst so large that only the log-in bucket can stop the guesser.
  config.submitBurst = 1000;
  ServerFixture f(config, GetParam());
  ASSERT_EQ(f.Get(LoginTarget("alice", "secret1"), "10.0.0.1").status, 200);
  const std::string line = SubmissionLine(MakeRecord(100, "Alice", 1));
  // Her password is known to the server now, yet a guesser gets as many
  // answers through submissions as through log-ins, and then none.
  int wrong = 0, limited = 0;
  for (int i = 0; i < 20; i++) {
    const int status = f.Get(SubmitTarget("alice", "guess" + std::to_string(i), line), "10.0.0.5").status;
    wrong += status == 403;
    limited += status == 429;
  }
  // Exactly the log-in burst of three guesses get a 403 answer; the other seventeen get 429 and
  // learn nothing.
  EXPECT_EQ(wrong, 3);
  EXPECT_EQ(limited, 17);
  // Even the right password says nothing to that address now...
  EXPECT_EQ(f.Get(SubmitTarget("alice", "secret1", line), "10.0.0.5").status, 429);
  // ...while her own submissions go in.
  EXPECT_EQ(f.Get(SubmitTarget("alice", "secret1", line), "10.0.0.1").status, 200);
}

TEST_P(ServerRequests, GuessesFromManyAddressesMeetTheAccountsLimit) {
  server::ServiceConfig config = ServerFixture::Cheap();
  // Four attempts per account with almost no refill, shared by every address.
  config.accountBurst = 4;
  config.accountPerSecond = 0.001;
  ServerFixture f(config, GetParam());
  ASSERT_EQ(f.Get(LoginTarget("alice", "secret1"), "10.0.0.1").status, 200);
  const std::string line = SubmissionLine(MakeRecord(100, "Alice", 1));
  // Log-ins and submissions alike, each from a fresh address.
  std::vector<int> statuses;
  for (int i = 0; i < 8; i++) {
    const std::string address = "10.0.2." + std::to_string(i);
    const std::string guess = "guess" + std::to_string(i);
    // Even i submit and odd i log in, and both kinds draw on the same account bucket.
    statuses.push_back(i % 2 ? f.Get(LoginTarget("alice", guess), address).status
                             : f.Get(SubmitTarget("alice", guess, line), address).status);
  }
  // The first four guesses answer 403 and every later one answers 429, whatever the kind of
  // request or the address.
  EXPECT_EQ(statuses, (std::vector<int>{403, 403, 403, 403, 429, 429, 429, 429}));
  // The right password from yet another address is held back as well, so
  // the limit cannot be told apart from a wrong guess...
  EXPECT_EQ(f.Get(LoginTarget("alice", "secret1"), "10.0.3.1").status, 429);
  // ...but the address she logged in from before still gets her in.
  EXPECT_EQ(Left(f.Get(LoginTarget("alice", "secret1"), "10.0.0.1").body, 16), "Password Correct");
  EXPECT_EQ(f.Get(SubmitTarget("alice", "secret1", line), "10.0.0.1").status, 200);
}

TEST(ServerHasher, AQueueOfHashesCannotStarveAPlayersLogIn) {
  server::ServiceConfig config = ServerFixture::Cheap();
  // Hashes slow enough for the hasher, not the disk, to be what they wait for.
  config.hashing.memory = 8u << 20;
  // Log-in limits too high to be reached, so only the hasher can hold the crowd back, never a 429.
  config.loginBurst = 1e9;
  config.loginPerSecond = 1e9;
  ServerFixture f(config);
  // Twenty addresses, two requests each at all times, each registering new
  // names so that every one of them costs a hash.
  std::atomic<bool> done{false};
  std::vector<std::thread> crowd;
  for (int i = 0; i < 40; i++)
    crowd.emplace_back([&f, &done, i] {
      const std::string address = "10.1.0." + std::to_string(i / 2);
      // Each thread loops until done is set. Each name carries the thread index and a counter, so
      // no two requests register the same name.
      for (int n = 0; !done; n++) f.Get(LoginTarget("crowd" + std::to_string(i) + "x" + std::to_string(n), "pass"), address);
    });
  // Gives the crowd time to fill the hasher's queue before the six players arrive.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int in = 0;
  for (int i = 0; i < 6; i++) {
    server::Reply r = f.Get(LoginTarget("player" + std::to_string(i), "secret1"), "10.2.0.1");
    in += r.status == 200;
  }
  // The crowd is stopped only after the six log-ins, so the hasher stays busy throughout; join
  // then waits for each thread's request in progress.
  done = true;
  for (std::thread& t : crowd) t.join();
  EXPECT_EQ(in, 6);
}

TEST(ServerRateLimit, RefillsWithTime) {
  // A bucket of two tokens refilling one per second, fed explicit times. After two takes at t0 the
  // third fails; at 0.5 s only half a token is back, so it still fails; at 1.1 s one whole token
  // is back. Key "b" has its own full bucket.
  server::RateLimit limit(2, 1.0);
  auto t0 = server::RateLimit::Clock::now();
  EXPECT_TRUE(limit.Take("a", t0));
  EXPECT_TRUE(limit.Take("a", t0));
  EXPECT_FALSE(limit.Take("a", t0));
  EXPECT_FALSE(limit.Take("a", t0 + std::chrono::milliseconds(500)));
  EXPECT_TRUE(limit.Take("a", t0 + std::chrono::milliseconds(1100)));
  EXPECT_TRUE(limit.Take("b", t0));
}

TEST(ServerMotd, IsMadeShowable) {
  std::string many;
  // Twenty-five lines ending in CR LF: only the first nineteen are kept, and the CRs are dropped.
  for (int i = 1; i <= 25; i++) many += "line " + std::to_string(i) + "\r\n";
  const std::string kept = server::CleanMotd(many);
  EXPECT_EQ(FieldOf(kept, "\n", 19), "line 19");
  EXPECT_EQ(FieldOf(kept, "\n", 20), "-+-");
  // A bar becomes a slash, an empty inner line becomes a single space, a tab becomes a space, the
  // control byte is dropped and trailing empty lines are removed.
  EXPECT_EQ(server::CleanMotd("a|b\n\n\tc\x01\n\n\n"), "a/b\n \n c");
  // Text is cut to 100 characters.
  EXPECT_EQ(server::CleanMotd(std::string(150, 'x')).size(), 100u);
  // Input made only of empty lines leaves nothing.
  EXPECT_EQ(server::CleanMotd("\n\n"), "");
}

}  // namespace
