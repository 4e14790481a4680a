#include "scores/score_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <tuple>
#include <vector>

#include "base/build_info.h"
#include "base/text.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "scores/scramble.h"
#include "support/sandbox.h"

namespace {

const std::string FilePath = Pad3(GameNumber) + "/nuscores.dat";

auto Fields(const Scores& r) {
  return std::tie(r.Score, r.Timestamp, r.Badges, r.Name, r.Best, r.Level, r.GameMode, r.GameFlags,
                  r.Quit);
}

Scores Record(std::int64_t score, std::int64_t stamp, const std::string& name, int seed = 1) {
  Scores r;
  r.Score = score;
  r.Timestamp = stamp;
  r.Name = name;
  r.Badges = seed * 37 % 65536;
  for (int i = 1; i <= 30; i++) r.Best[static_cast<std::size_t>(i)] = seed * 1000 + i;
  r.Best[30] = seed % 2;
  r.Level = seed % 3;
  r.GameFlags = seed % 4;
  r.Quit = seed % 2;
  return r;
}

std::vector<std::string> Names(const ScoreList& list) {
  std::vector<std::string> out;
  for (const Scores& r : list) out.push_back(r.Name);
  return out;
}

// A sandbox with the game folder current, where the file lives.
struct GameFolder : Sandbox {
  GameFolder() { plat::ChangeDir("Files/" + Pad3(GameNumber)); }
};

// What a new run of the program has before it reads the file.
void Restart() {
  ResetScoreLists();
  ResetScramble();
  BuildDefaultKey();
}

TEST(ScoreRecords, NewestFirstAndTiesKeepTheirOrder) {
  EXPECT_LT(Record(0, 9, "a").Compare(Record(0, 5, "b")), 0);
  EXPECT_GT(Record(0, 5, "a").Compare(Record(0, 9, "b")), 0);
  EXPECT_EQ(Record(0, 5, "a").Compare(Record(0, 5, "b")), 0);
  EXPECT_LT(Record(0, LLONG_MAX, "a").Compare(Record(0, LLONG_MIN, "b")), 0);
  ScoreList list;
  const std::pair<std::int64_t, const char*> added[] = {{3, "a"}, {5, "b"}, {3, "c"}, {5, "d"}, {1, "e"}, {3, "f"}};
  for (const auto& [stamp, name] : added) list.push_back(Record(0, stamp, name));
  SortScores(list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "d", "a", "c", "f", "e"}));
}

TEST(ScoreRecords, TextForms) {
  Scores r = Record(-12, 64999785600, "Ann", 3);
  r.GameMode = 2;
  EXPECT_EQ(RecordLine(r), "-12|Ann|111|64999785600|0|2|3|1");
  EXPECT_EQ(BestsLine(r), "3001|3002|3003|3004|3005|3006|3007|3008|3009|3010|3011|3012|3013|3014|3015|"
                          "3016|3017|3018|3019|3020|3021|3022|3023|3024|3025|3026|3027|3028|3029|1");
  EXPECT_EQ(std::string(BestsMarker), std::string("~[+=") + '\xA7' + "!Q58mY2#");

  struct Case {
    const char* line;
    const char* bests;
    std::int64_t score, stamp;
    const char* name;
    int badges, level, mode, flags, quit, best1, best30;
  };
  const Case cases[] = {
      {"-5|  Bo b \t|7|123|-4|2|-3|1", "9|-8", -5, 123, "Bo b", 7, 4, 2, 3, 1, 9, 0},
      {"10|x", "", 10, 0, "x", 0, 0, 0, 0, 0, 0, 0},
      {"abc|y|z|q|1e3", "x|y", 0, 0, "y", 0, 1, 0, 0, 0, 0, 0},
      {"1|n|-2147483648|1|2147483647", "-2147483648", 1, 1, "n", INT_MAX, INT_MAX, 0, 0, 0, INT_MAX, 0},
      {"99999999999|n|4294967297|-9", "", 99999999999, -9, "n", 1, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Scores got = RecordFromText(c.line, c.bests);
    EXPECT_EQ(got.Score, c.score) << c.line;
    EXPECT_EQ(got.Timestamp, c.stamp) << c.line;
    EXPECT_EQ(got.Name, c.name) << c.line;
    EXPECT_EQ(got.Badges, c.badges) << c.line;
    EXPECT_EQ(got.Level, c.level) << c.line;
    EXPECT_EQ(got.GameMode, c.mode) << c.line;
    EXPECT_EQ(got.GameFlags, c.flags) << c.line;
    EXPECT_EQ(got.Quit, c.quit) << c.line;
    EXPECT_EQ(got.Best[1], c.best1) << c.line;
    EXPECT_EQ(got.Best[30], c.best30) << c.line;
    EXPECT_EQ(got.Best[0], 0) << c.line;
  }
}

TEST(ScoreFile, EmptyListWritesOneLine) {
  GameFolder sb;
  BuildDefaultKey();
  ASSERT_TRUE(SaveScores());
  // The account line alone: "|" scrambled with the game code.
  EXPECT_EQ(sb.Read(FilePath), "495A3779295E506107656F0175\r\n");
  PlayerName = "Zed";
  LocalScores.push_back(Record(1, 1, "gone"));
  UserName = "someone";
  EXPECT_EQ(LoadScores(), 0);
  EXPECT_TRUE(LocalScores.empty());
  EXPECT_EQ(PlayerName, "Zed");
  EXPECT_EQ(UserName, "");
  EXPECT_EQ(UserPassword, "");
}

TEST(ScoreFile, WritesTheExactLines) {
  GameFolder sb;
  BuildDefaultKey();
  UserName = "Ann";
  UserPassword = "secret";
  Scores r = Record(4200, 64999785600, "Ann", 2);
  LocalScores.push_back(r);
  ASSERT_TRUE(SaveScores());
  const std::string plain = "4200|Ann|74|64999785600|2|0|2|0~[+=\xA7!Q58mY2#"
                            "2001|2002|2003|2004|2005|2006|2007|2008|2009|2010|2011|2012|2013|2014|2015|"
                            "2016|2017|2018|2019|2020|2021|2022|2023|2024|2025|2026|2027|2028|2029|0";
  EXPECT_EQ(sb.Read(FilePath), "1F19440D141135534B58345709086611076465057A0B\r\n" +
                                   Scramble(plain, DefaultKey) + "\r\n");
}

// Scores survive a restart: every field of every record, in the same order,
// the account, and the newest record's name as the next player's.
TEST(ScoreFile, SaveThenRestartGivesEverythingBack) {
  GameFolder sb;
  BuildDefaultKey();
  UserName = "ann.b";
  UserPassword = "pa ss|word";
  std::vector<Scores> kept;
  const std::int64_t now = 64999785600;
  kept.push_back(Record(900, now + 50, "Newest", 1));
  kept.push_back(Record(-250, now + 10, "Zo\xEB \x01x", 2));
  kept.push_back(Record(1LL << 40, now + 10, "Tie two", 3));
  kept.push_back(Record(0, now + 10, "", 4));
  kept.push_back(Record(77, 0, "Old", 5));
  kept.back().GameMode = 6;
  kept.back().Badges = 0xFFFF;
  for (const Scores& r : kept) LocalScores.push_back(r);
  Scores online = Record(5, now + 20, "Online", 6);
  online.GameMode = -1;
  LocalScores.push_back(online);
  OnlineScores.push_back(online);
  // Added out of order: saving sorts, ties keep the order they were added.
  LocalScores.push_back(LocalScores.front());
  LocalScores.pop_front();
  kept.push_back(kept.front());
  kept.erase(kept.begin());
  ASSERT_TRUE(SaveScores());

  Restart();
  EXPECT_EQ(LoadScores(), 5);
  ASSERT_EQ(LocalScores.size(), 5u);
  std::vector<Scores> want = {kept[4], kept[0], kept[1], kept[2], kept[3]};
  auto it = LocalScores.begin();
  for (const Scores& w : want) {
    EXPECT_TRUE(Fields(*it) == Fields(w)) << w.Name;
    ++it;
  }
  EXPECT_TRUE(OnlineScores.empty());
  EXPECT_EQ(PlayerName, "Newest");
  EXPECT_EQ(UserName, "ann.b");
  // The account line splits at its first two "|": a "|" in the password
  // cuts it short, which the account form is expected to prevent.
  EXPECT_EQ(UserPassword, "pa ss");

  // Saving what was loaded writes the same bytes again.
  const std::string first = sb.Read(FilePath);
  UserPassword = "pa ss|word";
  ASSERT_TRUE(SaveScores());
  EXPECT_EQ(sb.Read(FilePath), first);
  const std::vector<std::string> lines = SplitLines(first);
  EXPECT_EQ(lines.size(), 6u);
  for (const std::string& line : lines)
    EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST(ScoreFile, LoadTrimsNamesAndMakesFieldsPositive) {
  GameFolder sb;
  BuildDefaultKey();
  Scores r = Record(-40, 5, "  Spaced Out \t", 1);
  r.Level = -3;
  r.GameFlags = -7;
  r.Best[4] = -9;
  LocalScores.push_back(r);
  ASSERT_TRUE(SaveScores());
  Restart();
  ASSERT_EQ(LoadScores(), 1);
  const Scores& got = LocalScores.front();
  EXPECT_EQ(got.Name, "Spaced Out");
  EXPECT_EQ(got.Score, -40);
  EXPECT_EQ(got.Level, 3);
  EXPECT_EQ(got.GameFlags, 7);
  EXPECT_EQ(got.Best[4], 9);
}

// A name holding "|" or the marker must neither crash nor shift the
// record's numbers; it comes back with those characters replaced.
TEST(ScoreFile, NamesThatWouldSplitComeBackWhole) {
  GameFolder sb;
  BuildDefaultKey();
  const std::string marker = BestsMarker;
  const std::pair<std::string, std::string> names[] = {
      {"a|b", "a_b"},
      {"||", "__"},
      {"x" + marker + "y", "x_" + marker.substr(1) + "y"},
      {marker + marker, "_" + marker.substr(1) + "_" + marker.substr(1)},
      {"|" + marker + "|", "__" + marker.substr(1) + "_"},
      {std::string("nul\0in", 6), std::string("nul\0in", 6)},
      {"\xFF\xA7\x80", "\xFF\xA7\x80"},
  };
  std::int64_t stamp = 1000;
  for (const auto& [name, back] : names) {
    LocalScores.push_back(Record(stamp, stamp, name, 3));
    stamp--;
  }
  ASSERT_TRUE(SaveScores());
  Restart();
  ASSERT_EQ(LoadScores(), static_cast<int>(std::size(names)));
  auto it = LocalScores.begin();
  stamp = 1000;
  for (const auto& [name, back] : names) {
    Scores want = Record(stamp, stamp, back, 3);
    stamp--;
    EXPECT_TRUE(Fields(*it) == Fields(want)) << back;
    ++it;
  }
}

TEST(ScoreFile, NoReadableFileChangesNothing) {
  GameFolder sb;
  BuildDefaultKey();
  UserName = "kept";
  PlayerName = "Kim";
  LocalScores.push_back(Record(1, 1, "mine"));
  EXPECT_EQ(LoadScores(), 0);
  // A folder where the file should be: nothing read, nothing written over it.
  std::filesystem::create_directories(sb.FilesPath(FilePath));
  sb.Write(Pad3(GameNumber) + "/nuscores.dat/keep.txt", "x");
  EXPECT_EQ(LoadScores(), 0);
  EXPECT_FALSE(SaveScores());
  EXPECT_EQ(sb.Read(Pad3(GameNumber) + "/nuscores.dat/keep.txt"), "x");
  EXPECT_EQ(Names(LocalScores), std::vector<std::string>{"mine"});
  EXPECT_EQ(UserName, "kept");
  EXPECT_EQ(PlayerName, "Kim");
}

// A file far larger than any score file is damaged: it is not read (nor
// held in memory a line at a time), and the lists stay as they were.
TEST(ScoreFile, OversizedFileIsTakenAsDamaged) {
  GameFolder sb;
  BuildDefaultKey();
  LocalScores.push_back(Record(10, 10, "saved"));
  ASSERT_TRUE(SaveScores());
  const std::string good = sb.Read(FilePath);
  sb.Write(FilePath, good + std::string(MaxScoreFileBytes - good.size(), '\n'));
  Restart();
  EXPECT_EQ(LoadScores(), 1);
  sb.Write(FilePath, good + std::string(MaxScoreFileBytes - good.size() + 1, '\n'));
  Restart();
  LocalScores.push_back(Record(1, 1, "mine"));
  EXPECT_EQ(LoadScores(), 0);
  EXPECT_EQ(Names(LocalScores), std::vector<std::string>{"mine"});
}

TEST(ScoreFile, TemporaryFileOfAStoppedSaveIsRemoved) {
  GameFolder sb;
  BuildDefaultKey();
  sb.Write(FilePath + ".tmp", "half a file");
  EXPECT_EQ(LoadScores(), 0);
  EXPECT_EQ(plat::FileType("nuscores.dat.tmp"), 0);
}

TEST(ScoreFile, FailedWriteKeepsTheOldFile) {
  GameFolder sb;
  BuildDefaultKey();
  LocalScores.push_back(Record(10, 10, "first"));
  ASSERT_TRUE(SaveScores());
  const std::string before = sb.Read(FilePath);
  headless::FailWritesUnder(sb.FilesPath(Pad3(GameNumber)));
  LocalScores.push_back(Record(20, 20, "second"));
  EXPECT_FALSE(SaveScores());
  EXPECT_EQ(sb.Read(FilePath), before);
}

// Two games on one data tree: each save first takes in the records the
// other one saved, so neither loses the other's new record, while what one
// game dropped on purpose (a pruned record, the name a record had before
// name entry) stays dropped.
TEST(ScoreFile, TwoGamesOnOneTreeKeepEachOthersScores) {
  GameFolder sb;
  Restart();
  LocalScores.push_back(Record(10, 100, "old"));
  ASSERT_TRUE(SaveScores());
  // Game A starts from that file.
  Restart();
  ASSERT_EQ(LoadScores(), 1);
  // Game B, started at the same time, saves a record of its own.
  const ScoreList a = LocalScores;
  LocalScores.push_front(Record(20, 200, "B", 2));
  sb.Write(FilePath, ScoreFileText());
  LocalScores = a;
  // A's game ends and is saved: B's record stays in the file.
  LocalScores.push_front(Record(30, 300, "A", 3));
  ASSERT_TRUE(SaveScores());
  EXPECT_EQ(Names(LocalScores), (std::vector<std::string>{"A", "B", "old"}));
  // A prunes the old record and renames its own; the file follows A.
  LocalScores.pop_back();
  LocalScores.front().Name = "Al";
  ASSERT_TRUE(SaveScores());
  EXPECT_EQ(MergeSavedScores(), 0);
  Restart();
  ASSERT_EQ(LoadScores(), 2);
  EXPECT_EQ(Names(LocalScores), (std::vector<std::string>{"Al", "B"}));
  EXPECT_EQ(Fields(LocalScores.back()), Fields(Record(20, 200, "B", 2)));
}

// Two games really at once: two processes on one tree, each ending and
// saving game after game. Every record of both is in the file at the end;
// without turns, a save falling between the other's reading and writing
// (or both writing the one temporary file) loses records.
TEST(ScoreFile, TwoProcessesSavingAtOnceLoseNothing) {
  GameFolder sb;
  Restart();
  constexpr int Games = 40;
  pid_t children[2];
  for (int c = 0; c < 2; c++) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      bool ok = true;
      for (int g = 1; g <= Games; g++) {
        LocalScores.push_front(Record(g, c * 1000 + g, std::string(1, static_cast<char>('A' + c)) + std::to_string(g)));
        ok = SaveScores() && ok;
      }
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Restart();
  EXPECT_EQ(LoadScores(), 2 * Games);
}

// The program writes a file, someone edits two of its lines by hand: the
// next run loses exactly those records, and its next save drops them.
TEST(ScoreFile, HandDamageLosesOnlyTheDamagedLines) {
  GameFolder sb;
  BuildDefaultKey();
  UserName = "ann";
  UserPassword = "pw";
  for (int i = 1; i <= 5; i++) LocalScores.push_back(Record(i * 100, 6 - i, "P" + std::to_string(i), i));
  const std::vector<Scores> saved(LocalScores.begin(), LocalScores.end());
  ASSERT_TRUE(SaveScores());
  std::vector<std::string> lines = SplitLines(sb.Read(FilePath));
  ASSERT_EQ(lines.size(), 6u);
  lines[2][17] = lines[2][17] == '5' ? '6' : '5';  // P2: one digit edited
  lines[4] = lines[4].substr(0, 30) + "0" + lines[4].substr(30);  // P4: a digit inserted
  sb.Write(FilePath, JoinLines(lines));

  Restart();
  EXPECT_EQ(LoadScores(), 3);
  ASSERT_EQ(Names(LocalScores), (std::vector<std::string>{"P1", "P3", "P5"}));
  auto it = LocalScores.begin();
  for (int i : {0, 2, 4}) EXPECT_TRUE(Fields(*it++) == Fields(saved[static_cast<std::size_t>(i)]));
  EXPECT_EQ(UserName, "ann");
  EXPECT_EQ(PlayerName, "P1");
  ASSERT_TRUE(SaveScores());
  std::vector<std::string> after = SplitLines(sb.Read(FilePath));
  EXPECT_EQ(after, (std::vector<std::string>{lines[0], lines[1], lines[3], lines[5]}));
}

struct Damage {
  const char* what;
  std::string bytes;
  std::vector<std::string> names;
  std::string user;
};

TEST(ScoreFile, DamagedFilesKeepEveryIntactRecord) {
  BuildDefaultKey();
  // A good file: the account "ann|pw" and records A, B, C, newest first.
  const std::string account = Scramble("ann|pw", GameCode);
  std::vector<std::string> rec;
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; i++) {
    Scores r = Record(10 + i, 30 - i, names[i], i + 1);
    rec.push_back(Scramble(RecordLine(r) + BestsMarker + BestsLine(r), ""));
  }
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string nl = "\r\n";
  const std::string head = account + nl;
  const std::string megabytes(3 << 20, 'A');
  const std::vector<std::string> abc = {"A", "B", "C"}, ac = {"A", "C"}, none;
  const Damage cases[] = {
      {"intact", head + rec[0] + nl + rec[1] + nl + rec[2] + nl, abc, "ann"},
      {"empty file", "", none, "XXX"},
      {"account line only", head, none, "ann"},
      {"account line without line end", account, none, "ann"},
      {"damaged account line", "0" + account.substr(1) + nl + rec[0] + nl + rec[1] + nl + rec[2] + nl, abc, "XXX"},
      {"truncated mid-line", head + rec[0] + nl + rec[1] + nl + rec[2].substr(0, 40), {"A", "B"}, "ann"},
      {"garbage lines", head + "hello|world|1|2" + nl + rec[0] + nl + "~!@#$%^&*()" + nl + rec[1] + nl +
                            rec[2] + nl + "\xFF\xFE" + nl, abc, "ann"},
      {"short lines", head + "||" + nl + rec[0] + nl + "|" + nl + nl + "a" + nl + rec[1] + nl + rec[2], abc, "ann"},
      {"lower-case hex", head + rec[0] + nl + lower(rec[1]) + nl + rec[2] + nl, ac, "ann"},
      {"odd length", head + rec[0] + nl + rec[1].substr(1) + nl + rec[2] + nl, ac, "ann"},
      {"line of megabytes", head + rec[0] + nl + megabytes + nl + rec[1] + nl + rec[2] + nl, abc, "ann"},
      {"zero byte inside a line", head + rec[0] + nl + rec[1].substr(0, 20) + '\0' + rec[1].substr(20) + nl +
                                      rec[2] + nl, ac, "ann"},
      {"zero bytes as line ends", account + '\0' + rec[0] + '\0' + rec[1] + '\0' + rec[2], abc, "ann"},
      {"line feeds only", account + "\n" + rec[0] + "\n" + rec[1] + "\n" + rec[2], abc, "ann"},
      {"record under the account key",
       head + Scramble(Unscramble(rec[1], ""), GameCode) + nl + rec[0] + nl + rec[2] + nl, ac, "ann"},
  };
  for (const Damage& c : cases) {
    GameFolder sb;
    BuildDefaultKey();
    PlayerName = "Before";
    sb.Write(FilePath, c.bytes);
    EXPECT_EQ(LoadScores(), static_cast<int>(c.names.size())) << c.what;
    EXPECT_EQ(Names(LocalScores), c.names) << c.what;
    EXPECT_EQ(UserName, c.user) << c.what;
    EXPECT_EQ(PlayerName, c.names.empty() ? "Before" : c.names[0]) << c.what;
    for (const Scores& r : LocalScores) {
      int i = r.Name[0] - 'A';
      EXPECT_TRUE(Fields(r) == Fields(Record(10 + i, 30 - i, names[i], i + 1))) << c.what;
    }
  }
}

}  // namespace
