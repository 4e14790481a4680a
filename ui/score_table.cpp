/*
 * Draws a local or online score table. DrawTable copies the ranking's places into TopPlaces and
 * then, when the table is shown, draws the chart of the table's games, the ranked rows and a
 * details box. HighlightedScore is cleared at the start of the chart, then set by the stored
 * selection, by the pointer over a column or row, or left empty. SelectedIndex keeps the last
 * click across frames. While the chart is drawn, it also erases from the list each record past the
 * table's 50 newest that holds no ranked place.
 */
#include "ui/score_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "base/display_state.h"
#include "base/text.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "scores/dates.h"
#include "ui/assets.h"
#include "ui/draw.h"

// Read at places 1 to RankedPlaces, and filled by DrawTable even when the table is not drawn.
Scores* TopPlaces[50];
int NumBadges = 16;
// 0 matches nothing; 1 and up is a chart position counted from the newest; 1000 plus p is ranked
// place p.
int SelectedIndex = 0;
// Shifts the chart's columns right to bring older games into view; it stays between 0 and
// MaxScroll in steps of ScrollStep.
int ChartScroll = 0;
Scores* HighlightedScore = nullptr;

namespace {

// Records younger than this many games of a table are never pruned.
constexpr int KeptRecent = 50;
constexpr int ChartHeight = 150;
constexpr int ChartStep = 18;
constexpr int RowHeight = 17;
constexpr int MaxScroll = 1000;
constexpr int ScrollStep = 8;
constexpr int NameChars = 24;
constexpr int DotFrame = 7;

bool InTable(const Scores& s, int mode, int level, int flags) {
  return s.Level == level && s.GameMode == mode && s.GameFlags == flags;
}

// Compares pointers, so only the record that holds a place counts, not an equal copy of it.
bool Ranked(const Scores* s) {
  for (int p = 1; p <= RankedPlaces; p++) {
    if (TopPlaces[p] == s) return true;
  }
  return false;
}

bool LeftDown() { return plat::MouseDown(mouse::Left); }

// A one-unit line between two points, as a thin turned rectangle.
void Line(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1, dy = y2 - y1;
  float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0) return;
  // The rotation is restored afterwards so the caller's drawing keeps its own turn.
  float oldRotation = plat::GetRotation();
  // atan2 gives radians and the rotation is set in degrees: a line straight down (dx 0, dy 10)
  // turns 90.
  SetDrawRotation(std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>);
  plat::DrawRect(x1, y1, length, 1);
  SetDrawRotation(oldRotation);
}

// The chart of the table's games, newest rightmost, and the pruning of old
// records that hold no place.
void Chart(ScoreList& list, int x, int w, int mode, int level, int flags, std::int64_t maxScore) {
  const int bottom = H - 10;
  SetDrawColour(0, 0, 0, 0.6f);
  plat::DrawRect(static_cast<float>(x + 7), static_cast<float>(bottom - 575), static_cast<float>(w + 2), 575);
  SetDrawColour(0, 0, 80, 1.0f);
  Line(static_cast<float>(x + 7), static_cast<float>(bottom - ChartHeight), static_cast<float>(W - 8),
       static_cast<float>(bottom - ChartHeight));

  // Cleared each frame, so a highlight lasts only while a selection or the pointer still picks a
  // record.
  HighlightedScore = nullptr;
  // c is the x of the newest game's column, and each drawn game moves it ChartStep left; with W at
  // 1920 and no scroll, the first column is at 1896.
  int c = W - 24 + ChartScroll;
  bool havePrevious = false;
  int prevX = 0, prevY = 0;
  int n = 0;
  for (auto it = list.begin(); it != list.end();) {
    Scores& s = *it;
    // Records of other modes, levels or flags share the list; they are skipped without being
    // counted or pruned.
    if (!InTable(s, mode, level, flags)) {
      ++it;
      continue;
    }
    n++;
    // The stored selection takes the highlight only if nothing has claimed it yet; the pointer can
    // still take it below.
    if (n == SelectedIndex && !HighlightedScore) HighlightedScore = &s;
    // The 50 newest records of this table are always kept; an older one survives only while it
    // holds a ranked place.
    bool old = n > KeptRecent && !Ranked(&s);
    // Columns past the chart's left edge are not drawn, but they are still counted and may be
    // pruned.
    if (c > x + 1) {
      // A score beyond the highest one counted (more than 32 bits) stays
      // on the chart's top line rather than overflowing.
      std::int64_t h64 = s.Score > maxScore ? ChartHeight : s.Score * ChartHeight / maxScore;
      // Negative results clamp to the bottom. Example: maxScore 1000 and Score 400 give h =
      // 400*150/1000 = 60, so the dot sits 60 units above the bottom.
      int h = static_cast<int>(h64 < 0 ? 0 : h64);
      int y = bottom - h;
      // Red falls as the dot rises, so higher dots look greener.
      SetDrawColour(static_cast<float>(255 - h), 255, 80, 1.0f);
      DrawSprite(IconSheet, c - 8, y - 8, DotFrame, 1);
      if (havePrevious) {
        SetDrawColour(255, static_cast<float>(80 + h), 80, 1.0f);
        // The segment joins this dot to the one drawn before it, one step to the right.
        Line(static_cast<float>(c), static_cast<float>(y), static_cast<float>(prevX), static_cast<float>(prevY));
      }
      SetDrawColour(0, 0, 0, 0.3f);
      // From the chart's top line down to its bottom row, both included.
      plat::DrawRect(static_cast<float>(c - 9), static_cast<float>(bottom - ChartHeight), 1,
                     static_cast<float>(ChartHeight));
      havePrevious = true;
      prevX = c;
      prevY = y;
      // Hovering the column's 19-unit strip highlights it; holding the left button stores its
      // position as the selection.
      if (MouseInRect(c - 9, bottom - ChartHeight, 19, ChartHeight)) {
        HighlightedScore = &s;
        if (LeftDown()) SelectedIndex = n;
      }
      if (HighlightedScore == &s) {
        SetDrawColour(255, 255, 255, 0.3f);
        plat::DrawRect(static_cast<float>(c - 9), static_cast<float>(bottom - ChartHeight), 19,
                       static_cast<float>(ChartHeight));
      }
      c -= ChartStep;
    }
    // A pruned record is still drawn this frame; the highlight is dropped before erasing so the
    // details box never reads it.
    if (old) {
      plat::DebugTrace("Deleted " + std::to_string(s.GameMode));
      if (HighlightedScore == &s) HighlightedScore = nullptr;
      it = list.erase(it);
    } else {
      ++it;
    }
  }

  // Hovering the strip at W - w - 32 scrolls right, up to MaxScroll; hovering the strip at W - 32
  // scrolls back toward 0, 8 units a frame.
  if (MouseInRect(W - w - 32, bottom - ChartHeight, 64, ChartHeight) && ChartScroll < MaxScroll)
    ChartScroll += ScrollStep;
  if (MouseInRect(W - 32, bottom - ChartHeight, 62, ChartHeight) && ChartScroll > 0) ChartScroll -= ScrollStep;
}

void RankingRows(int x, int w) {
  const int bottom = H - 10;
  plat::SetFont(SystemFonts[3]);
  for (int p = 1; p <= RankedPlaces; p++) {
    Scores* s = TopPlaces[p];
    if (!s) continue;
    // Rows stack downward 17 units apart; place 3 sits 34 below place 1.
    int ry = bottom - 579 + RowHeight * (p - 1);
    // Adding 1000 to a row selection keeps it apart from chart positions.
    if (SelectedIndex == 1000 + p && !HighlightedScore) HighlightedScore = s;
    SetDrawColour(255, 255, 255, 1.0f);
    if (MouseInRect(x + 9, ry, w, 18)) {
      HighlightedScore = s;
      if (LeftDown()) SelectedIndex = 1000 + p;
    }
    DrawTextAt(x + 9, ry, s->Name.substr(0, NameChars), 0, 0);
    // Pads the score with leading zeros and keeps the last 12 characters: 4567 becomes
    // 000000004567.
    DrawTextAt(x + w + 1, ry, Right("000000000000" + std::to_string(s->Score), 12), 2, 0);
    if (HighlightedScore == s) {
      SetDrawColour(255, 255, 255, 0.3f);
      plat::DrawRect(static_cast<float>(x + 9), static_cast<float>(ry), static_cast<float>(w), RowHeight);
    }
  }
}

// Called only while HighlightedScore is set; a negative mode gives the box a green tint.
void DetailsBox(int x, int w, int mode) {
  const int bottom = H - 10;
  const Scores& s = *HighlightedScore;
  if (mode < 0) SetDrawColour(125, 180, 125, 1.0f);
  else SetDrawColour(255, 255, 255, 0.6f);
  plat::DrawRect(static_cast<float>(x + 3), static_cast<float>(bottom - 719), static_cast<float>(w), 140);
  plat::SetFont(SystemFonts[1]);
  SetDrawColour(80, 80, 0, 1.0f);
  DrawTextAt(x + 9, bottom - 715, s.Name, 0, 0);
  SetDrawColour(0, 0, 80, 1.0f);
  DrawTextAt(x + w + 1, bottom - 694, std::to_string(s.Score), 2, 0);
  plat::SetFont(SystemFonts[4]);
  SetDrawColour(0, 80, 0, 1.0f);
  if (s.Best[30] == 1) DrawTextAt(x + 9, bottom - 669, "Complete!", 0, 1);
  SetDrawColour(0, 0, 0, 1.0f);
  plat::SetFont(SystemFonts[3]);
  DrawTextAt(x + 9, bottom - 583, DateText(s.Timestamp) + ", " + TimeText(s.Timestamp), 0, 2);
  SetDrawScale(0.28f, 0.28f);
  SetDrawColour(255, 255, 255, 1.0f);
  // Each badge k whose bit is set is drawn from frame k - 1 of the sheet, in a row with 20 units
  // between badges.
  for (int k = 1; k <= NumBadges; k++) {
    if (TestBit(s.Badges, k)) DrawSprite(BadgeSheet, x + 11 + 20 * (k - 1), bottom - 629, k - 1, 1);
  }
  SetDrawScale(1, 1);
}

void DrawTable(ScoreList& list, const Ranking& ranking, int x, int w, int mode, int level, int flags, int show) {
  // The places are copied before the show test, so TopPlaces holds this table's ranking even when
  // the table is not drawn.
  std::copy(ranking.places.begin(), ranking.places.end(), TopPlaces);
  if (!show) return;
  Chart(list, x, w, mode, level, flags, ranking.maxScore);
  RankingRows(x, w);
  // The details box runs last because the chart and rows settle HighlightedScore first.
  if (HighlightedScore) DetailsBox(x, w, mode);
}

}  // namespace

void DrawLocalTable(int x, int w, int mode, int level, int flags, int show) {
  // Only the local instance keeps the local best; the online one passes a
  // negative mode.
  const Ranking r = mode >= 0 ? RankLocalTable(mode, level, flags) : RankTable(LocalScores, mode, level, flags);
  DrawTable(LocalScores, r, x, w, mode, level, flags, show);
}

void DrawOnlineTable(int x, int w, int mode, int level, int flags, int show) {
  DrawTable(OnlineScores, RankTable(OnlineScores, mode, level, flags), x, w, mode, level, flags, show);
}

void ResetScoreTable() {
  // Clears every place so no pointer into an earlier list remains.
  for (Scores*& s : TopPlaces) s = nullptr;
  NumBadges = 16;
  SelectedIndex = 0;
  ChartScroll = 0;
  HighlightedScore = nullptr;
}
