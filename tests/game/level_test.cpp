// Reading levels from the level file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/game_folder.h"
#include "base/log.h"
#include "game/level.h"
#include "platform/files.h"
#include "support/level_fixture.h"
#include "support/sandbox.h"

namespace {

std::string Lines(int n, const std::string& line) {
  std::string t;
  for (int i = 0; i < n; i++) t += line + "\r\n";
  return t;
}

int Row(int row, int col) { return LevelGrid[row * 20 + col]; }

TEST(LoadLevel, EndOfFileDecidesTheResult) {
  struct Case {
    const char* what;
    std::string file;
    int level;
    int result;
  };
  const Case cases[] = {
      {"19 lines hold one level", Lines(19, "1111"), 1, 0},
      {"nothing after the one level", Lines(19, "1111"), 2, 3},
      {"four levels with separators", Lines(80, "1"), 4, 0},
      {"no fifth level", Lines(80, "1"), 5, 3},
      {"an empty file", "", 1, 3},
      {"a level cut short", Lines(25, "1"), 2, 3},
      {"no line end after the last row", Lines(18, "1") + "1", 1, 0},
      {"a huge level number", Lines(19, "1"), 2000000000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadLevelFrom(c.file, c.level), c.result);
  }
  // Past the end the grid is empty; a cut level keeps the rows it has.
  LoadLevelFrom(Lines(19, "1111"), 2);
  for (int i = 0; i < 1000; i++) ASSERT_EQ(LevelGrid[i], 0);
  LoadLevelFrom(Lines(25, "1"), 2);
  EXPECT_EQ(Row(4, 0), 1);
  EXPECT_EQ(Row(5, 0), 0);
}

TEST(LoadLevel, ReadsCellsDigitByDigit) {
  Health = 4;
  std::string file = std::string("1 2x\r\n12345678901234567890\n3") + '\0' + "9\r\n";
  LoadLevelFrom(file, 1);
  const int row0[16] = {1, 0, 2};
  for (int c = 0; c < 16; c++) EXPECT_EQ(Row(0, c), row0[c]) << c;
  for (int c = 0; c < 16; c++) EXPECT_EQ(Row(1, c), (c + 1) % 10) << c;  // the last four are ignored
  EXPECT_EQ(Row(1, 16), 0);
  EXPECT_EQ(Row(2, 0), 3);  // a zero byte ends a line
  EXPECT_EQ(Row(3, 0), 9);
  EXPECT_EQ(GemsLeft, 3);
  EXPECT_EQ(Health, 5);
  EXPECT_EQ(PlayerCol, 7);
  EXPECT_EQ(PlayerRow, 17);
  Health = 2;
  LoadLevelFrom(BoxLevel({{17, "1111111111111111"}}), 1);
  EXPECT_EQ(Health, 4);
  EXPECT_EQ(PlayerRow, 17);  // placed whatever the level holds there
}

TEST(LoadLevel, MissingFileReadsAsEmptyAndTheFileIsReadAfresh) {
  Sandbox sb;
  plat::ChangeDir(sb.FilesPath(GameFolder()));
  EXPECT_EQ(LoadLevel(1), 3);
  sb.Write(GameFolder() + "level.dat", LevelFile({BoxLevel({{5, "2222222222222222"}})}));
  EXPECT_EQ(LoadLevel(1), 0);
  EXPECT_EQ(GemsLeft, 16);
  sb.Write(GameFolder() + "level.dat", LevelFile({BoxLevel({{5, "2200000000000000"}})}));
  EXPECT_EQ(LoadLevel(1), 0);
  EXPECT_EQ(GemsLeft, 2);
}

// A level file that is missing, empty or not a level file at all reads as
// an empty one, as before, but the debug log says what was wrong with it
// by name. Nothing is read from a pipe or a device, and a huge file is
// refused by its size, so none of them blocks or costs memory.
TEST(LoadLevel, FaultyLevelFilesAreLoggedByName) {
  Sandbox sb;
  const std::string game = sb.FilesPath(GameFolder());
  plat::ChangeDir(game);
  const std::string file = game + "level.dat";
  struct Case {
    const char* says;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"is missing", [] {}},
      {"is empty", [&] { sb.Write(GameFolder() + "level.dat", ""); }},
      {"is a folder", [&] { std::filesystem::create_directory(file); }},
      {"is not a file (a pipe or a device)", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }},
      {"is not a file (a pipe or a device)", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
      {"is larger than 1024 KB",
       [&] {
         { std::ofstream(file).put('1'); }
         std::filesystem::resize_file(file, std::uintmax_t(1) << 30);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::filesystem::remove_all(file);
    c.make();
    LogStream = plat::CreateWriteStream(sb.FilesPath("log.txt"));
    EXPECT_EQ(LoadLevel(1), 3);
    EXPECT_EQ(GemsLeft, 0);
    CloseLog();
    const std::string log = sb.Read("log.txt");
    EXPECT_NE(log.find("Level file /"), std::string::npos) << log;
    EXPECT_NE(log.find("/214/level.dat " + std::string(c.says) + ", no levels played"), std::string::npos) << log;
  }
  std::filesystem::remove_all(file);
  sb.Write(GameFolder() + "level.dat", LevelFile({BoxLevel()}));
  EXPECT_EQ(ReadLevelFile().problem, "");
}

TEST(LoadLevel, OutsideThePlayfieldReadsAsWall) {
  LoadLevelFrom(Lines(19, "0000000000000000"), 1);
  EXPECT_EQ(CellAt(0, 0), 0);
  for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {19, 0}, {0, 16}, {-100000, 5}, {5, 1 << 30}})
    EXPECT_EQ(CellAt(r, c), CellWall) << r << "," << c;
  SetCell(0, 16, 5);
  EXPECT_EQ(LevelGrid[16], 0);
}

}  // namespace
