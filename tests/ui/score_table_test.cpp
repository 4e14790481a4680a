// The score panel: ranking, pruning, the best local record, and what a
// drawn row and details box look like.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/display_state.h"
#include "platform/headless.h"
#include "scores/score_file.h"
#include "support/display_fixture.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/score_table.h"

namespace {

class ScoreTableTest : public DisplayFixture {
 protected:
  ScoreTableTest() : DisplayFixture(1280, 960, true) {}
  // Records listed newest first, as the list keeps them: scores[0] newest.
  static void Fill(const std::vector<std::int64_t>& scores, int mode = 0) {
    std::int64_t t = 1000000;
    for (std::int64_t s : scores) {
      Scores r;
      r.Score = s;
      r.Name = "P" + std::to_string(s);
      r.Timestamp = t--;
      r.GameMode = mode;
      LocalScores.push_back(r);
    }
  }
  static std::vector<std::int64_t> Ranking() {
    std::vector<std::int64_t> out;
    for (int p = 1; p <= 25; p++)
      if (TopPlaces[p]) out.push_back(TopPlaces[p]->Score);
    return out;
  }
  static void Draw(int show) {
    BeginFrame(1);
    DrawLocalTable(W - 340, 335, 0, 0, 0, show);
  }
};

TEST_F(ScoreTableTest, RanksTheBest25WithTiesInListOrder) {
  std::vector<std::int64_t> scores;
  for (int i = 1; i <= 26; i++) scores.push_back(i * 10);
  Fill(scores);
  Draw(0);
  std::vector<std::int64_t> expected;
  for (int i = 26; i >= 2; i--) expected.push_back(i * 10);
  EXPECT_EQ(Ranking(), expected);

  // Equal scores: the newer stands above; one equal to a full ranking's
  // 25th place stays out.
  LocalScores.clear();
  std::vector<std::int64_t> full(25, 0);
  for (int i = 0; i < 25; i++) full[i] = 1000 - i;
  full.push_back(976);  // older, equal to place 25
  Fill(full);
  Draw(0);
  ASSERT_EQ(Ranking().size(), 25u);
  auto it = LocalScores.begin();
  std::advance(it, 24);
  EXPECT_EQ(TopPlaces[25], &*it);

  LocalScores.clear();
  Fill({50, 50});
  Draw(0);
  EXPECT_EQ(TopPlaces[1], &LocalScores.front());
  EXPECT_EQ(TopPlaces[2], &LocalScores.back());
}

// The 51st and older records that hold no place go the first time the
// page is shown; old records that hold a place stay.
TEST_F(ScoreTableTest, PrunesOldUnrankedRecordsWhenShown) {
  std::vector<std::int64_t> scores(50, 1);
  // Ten older records: five ranked high, five lower than all.
  for (int i = 0; i < 5; i++) scores.push_back(1000 + i);
  for (int i = 0; i < 5; i++) scores.push_back(0);
  Fill(scores);
  Fill({7, 8}, 3);  // another table's records are never touched
  Draw(0);
  EXPECT_EQ(LocalScores.size(), 62u);
  Draw(1);
  EXPECT_EQ(LocalScores.size(), 57u);
  int ranked = 0;
  for (const Scores& s : LocalScores) ranked += s.Score >= 1000;
  EXPECT_EQ(ranked, 5);
  int traces = 0;
  for (const std::string& t : headless::DebugTraces()) traces += t == "Deleted 0";
  EXPECT_EQ(traces, 5);
}

// An empty table keeps the best local record of the last table that had
// one; all-zero scores draw without dividing by zero.
TEST_F(ScoreTableTest, LocalBestSurvivesAnEmptyTable) {
  Fill({5, 90, 40});
  Draw(0);
  ASSERT_TRUE(LocalBest.has_value());
  EXPECT_EQ(LocalBest->Score, 90);
  BeginFrame(1);
  DrawLocalTable(W - 340, 335, 7, 0, 0, 1);
  EXPECT_TRUE(Ranking().empty());
  EXPECT_EQ(LocalBest->Score, 90);
  // The online instance never sets it.
  OnlineScores.push_back(Scores{});
  OnlineScores.back().Score = 500;
  OnlineScores.back().GameMode = -1;
  DrawOnlineTable(W - 340, 335, -1, 0, 0, 1);
  EXPECT_EQ(LocalBest->Score, 90);

  LocalScores.clear();
  Fill({0, 0, 0});
  Draw(1);
  EXPECT_EQ(Ranking().size(), 3u);
}

// A row shows its name and 12-digit score in white; the pointer over it
// opens the details box, pale over the dark panel.
TEST_F(ScoreTableTest, RowAndDetailsBoxAreDrawn) {
  LoadCommonObjects();
  Fill({123});
  LocalScores.front().Best[30] = 1;
  LocalScores.front().Badges = 1;
  const int x = W - 340, w = 335, bottom = H - 10;
  const int rowTop = bottom - 579;
  auto whiteIn = [](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int xx = x0; xx < x1; xx++) n += headless::PixelAt(xx, y) == 0xFFFFFFu;
    return n;
  };
  auto brightness = [](int px, int py) {
    std::uint32_t p = headless::PixelAt(px, py);
    return static_cast<int>((p >> 16 & 255) + (p >> 8 & 255) + (p & 255));
  };
  Draw(1);
  EXPECT_GT(whiteIn(x + 9, rowTop, x + 60, rowTop + 17), 0);       // the name
  EXPECT_GT(whiteIn(x + w - 120, rowTop, x + w, rowTop + 17), 0);  // the score
  int boxBefore = brightness(x + w - 20, bottom - 600);
  EXPECT_LT(boxBefore, 100);

  // The pointer is sampled at the end of a frame.
  headless::MouseMove(x + 50, rowTop + 8);
  BeginFrame(1);
  EndFrame(0);
  Draw(1);
  EXPECT_GT(brightness(x + w - 20, bottom - 600), 400);
  EXPECT_EQ(HighlightedScore, &LocalScores.front());
}

// Each game's guide line runs the chart's full 150 rows, from its top line
// to its bottom row; over a white screen the panel is grey and the line a
// darker grey.
TEST_F(ScoreTableTest, GuideLineSpansTheWholeChart) {
  Fill({100});
  BeginFrame(1);
  SetDrawColour(255, 255, 255, 1.0f);
  plat::DrawRect(0, 0, static_cast<float>(W), static_cast<float>(H));
  DrawLocalTable(W - 340, 335, 0, 0, 0, 1);
  const int bottom = H - 10, guide = W - 24 - 9;
  auto red = [](int x, int y) { return static_cast<int>(headless::PixelAt(x, y) >> 16 & 255); };
  int panel = red(guide - 3, bottom - 75);
  EXPECT_NEAR(panel, 102, 3);
  for (int y : {bottom - 149, bottom - 75, bottom - 1}) EXPECT_LT(red(guide, y), panel - 20) << y;
  EXPECT_EQ(red(guide, bottom - 1), red(guide, bottom - 75));
  EXPECT_EQ(red(guide, bottom), 255);
}

TEST(TestBit, CountsFromOne) {
  EXPECT_EQ(TestBit(1, 1), 1);
  EXPECT_EQ(TestBit(1, 2), 0);
  EXPECT_EQ(TestBit(0x8000, 16), 1);
  EXPECT_EQ(TestBit(-1, 64), 1);
  EXPECT_EQ(TestBit(5, 0), 0);
}

}  // namespace
