// The file layer's two roots: a data tree that cannot be written sends every
// write under it to the player's folder, with the same layout, and reads
// there first; a writable tree is written in place.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/headless.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

class TwoRoots : public ::testing::Test {
 protected:
  void SetUp() override {
    tree = sb.FilesPath("");
    player = sb.Root() + "/home/zorvel/";
    sb.Write("214/level.dat", "shipped");
    sb.Write("Setup.ini", "shipped setup");
  }
  void ReadOnlyTree() {
    headless::FailWritesUnder(tree);
    ASSERT_TRUE(plat::SetDataTree(tree, player, false));
    ASSERT_EQ(plat::PlayerWriteFolder(), player);
  }
  std::string Read(const std::string& path) {
    std::string out;
    plat::ReadFile(path, out);
    return out;
  }
  Sandbox sb;
  std::string tree, player;
};

TEST_F(TwoRoots, WritesUnderAReadOnlyTreeGoToThePlayersFolder) {
  ReadOnlyTree();
  ASSERT_TRUE(plat::ChangeDir(tree + "214"));
  // By name in the game folder, by a climb, and as a stream, as the game
  // writes its files; the player's folder and its game folder are made.
  EXPECT_TRUE(plat::WriteFileAtomic("nuscores.dat", "scores"));
  EXPECT_TRUE(plat::WriteFileAtomic("../Setup.ini", "mine"));
  EXPECT_TRUE(plat::CreateEmptyFile("crash.dat"));
  int log = plat::CreateWriteStream(tree + "Debug.txt");
  EXPECT_TRUE(plat::WriteStream(log, "line\r\n"));
  plat::CloseStream(log);

  EXPECT_EQ(ReadFileBytes(player + "214/nuscores.dat"), "scores");
  EXPECT_EQ(ReadFileBytes(player + "Setup.ini"), "mine");
  EXPECT_EQ(ReadFileBytes(player + "Debug.txt"), "line\r\n");
  EXPECT_TRUE(fs::exists(player + "214/crash.dat"));
  // The tree itself is as shipped.
  EXPECT_EQ(sb.Read("Setup.ini"), "shipped setup");
  EXPECT_FALSE(fs::exists(tree + "214/nuscores.dat"));
  EXPECT_FALSE(fs::exists(tree + "Debug.txt"));

  // Reads find the player's copy first, and shipped files where they are.
  EXPECT_EQ(Read(tree + "Setup.ini"), "mine");
  EXPECT_EQ(Read("nuscores.dat"), "scores");
  EXPECT_EQ(Read("level.dat"), "shipped");
  EXPECT_EQ(plat::FileType("crash.dat"), 1);
  EXPECT_TRUE(plat::DeleteFile("crash.dat"));
  EXPECT_EQ(plat::FileType("crash.dat"), 0);
  // Paths outside the tree are left alone.
  EXPECT_TRUE(plat::WriteFileAtomic(sb.Root() + "/outside.txt", "x"));
  EXPECT_TRUE(fs::exists(sb.Root() + "/outside.txt"));
}

TEST_F(TwoRoots, WhichTreesAreWrittenInPlace) {
  // Writable: in place, and the player's folder is never made.
  ASSERT_TRUE(plat::SetDataTree(tree, player, false));
  EXPECT_EQ(plat::PlayerWriteFolder(), "");
  EXPECT_EQ(plat::DataFolder(), fs::canonical(tree).string() + "/");
  EXPECT_TRUE(plat::WriteFileAtomic(tree + "Setup.ini", "in place"));
  EXPECT_EQ(sb.Read("Setup.ini"), "in place");
  EXPECT_FALSE(fs::exists(player));
  // A shipped tree is never written, even by a user who could.
  ASSERT_TRUE(plat::SetDataTree(tree, player, true));
  EXPECT_EQ(plat::PlayerWriteFolder(), player);
  // A game folder without write permission makes the whole tree read-only,
  // for root as well; so does having no player's folder to go to at all.
  chmod((tree + "214").c_str(), 0555);
  ASSERT_TRUE(plat::SetDataTree(tree, player, false));
  EXPECT_EQ(plat::PlayerWriteFolder(), player);
  ASSERT_TRUE(plat::SetDataTree(tree, "", false));
  EXPECT_EQ(plat::PlayerWriteFolder(), "");
  chmod((tree + "214").c_str(), 0755);
  // Not a folder: nothing changes.
  EXPECT_FALSE(plat::SetDataTree(sb.Root() + "/missing", player, false));
  EXPECT_FALSE(plat::SetDataTree(tree + "Setup.ini", player, false));
  EXPECT_EQ(plat::DataFolder(), fs::canonical(tree).string() + "/");
}

TEST(PlayerFolder, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string want;
  };
  const Case cases[] = {
      {"/data/x", "/home/ada", "/data/x/zorvel/"},
      {nullptr, "/home/ada", "/home/ada/.local/share/zorvel/"},
      // A relative value is not a base folder and is ignored.
      {"rel/dir", "/home/ada/", "/home/ada/.local/share/zorvel/"},
      {"", nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const Case& c : cases) {
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(plat::PlayerFolderFor("zorvel"), c.want) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
  }
}

}  // namespace
