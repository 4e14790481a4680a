#include "game/game_loop.h"

#include "audio/sfx.h"
#include "base/data_folders.h"
#include "base/display_state.h"
#include "base/log.h"
#include "game/demo.h"
#include "game/level.h"
#include "game/movement.h"
#include "game/playfield.h"
#include "platform/display.h"
#include "scores/dates.h"
#include "scores/score_file.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/idle_wait.h"
#include "ui/name_entry.h"
#include "ui/popups.h"
#include "ui/saving.h"

namespace {

constexpr int EndScreenMs = 1500;

// The counters every frame advances, for animation and the hazards.
void AdvanceCounters() {
  AnimPhase += 0.1f;
  PhaseCounter++;
  if (PhaseCounter > 119) PhaseCounter = 0;
  BeatCounter++;
  if (BeatCounter >= 32) BeatCounter -= 32;
}

// The banner runs from BannerWidth + 300 to -300; on the screen it runs
// from W + 300 to -300 in the same frames.
int BannerScreenX() {
  if (BannerWidth == W || BannerWidth <= -600) return BannerX;
  return static_cast<int>(-300 + static_cast<long long>(BannerX + 300) * (W + 600) / (BannerWidth + 600));
}

// All gems taken and back in the start row: the banner runs, the
// air holds, and once the banner has left the screen the next level loads.
void LevelCompletion(bool draw) {
  if (GemsLeft != 0 || PlayerRow != StartRow) return;
  Air++;
  BannerX -= 24;
  if (draw) {
    UseFont(1, 8);
    SetDrawColour(255, 255, 0);
    DrawTextAt(BannerScreenX(), H / 2, "Well Done", 1, 1);
  }
  if (BannerX > -300) return;
  if (LevelNumber < LastLevel) {
    LevelNumber++;
    EndReason = LoadLevel(LevelNumber);
    Air = FullAir;
    BannerX = BannerWidth + 300;
    GameScore += LevelBonus;
  } else {
    // A level file holding more levels than are played: the last one
    // completed ends the game as completed, rather than leaving the player
    // in a finished level until his air runs out.
    EndReason = EndComplete;
  }
}

// The air runs down; its last five seconds are counted aloud.
void RunAir() {
  Air--;
  if (Air == 0) EndReason = EndOutOfAir;
  if (Air == 300 || Air == 240 || Air == 180 || Air == 120 || Air == 60) PlaySfx(7, 1.0f, 1.0f, 0.0f);
}

void GameFrame() {
  BeginFrame(1);
  ComputePlayfield();
  ResetDrawState();
  AdvanceCounters();
  if (BeatCounter == 8 || BeatCounter == 24) PlaySfx(2, 1.0f, 0.2f, 0.0f);
  DrawCells(true);
  DrawPlayer();
  MovePlayer();
  ResetDrawState();
  LevelCompletion(true);
  RunAir();
  ResetDrawState();
  UpdateFlames();
  DrawAirBar();
  ResetDrawState();
  SetBlendKind(1);
  if (EndFrame(0) == PauseQuit) EndReason = EndQuit;
  DemoFrameDone();
}

// The last picture again with the end texts over it.
void EndScreen() {
  PlaySfx(8, 1.0f, 1.0f, 0.0f);
  plat::RepeatShownFrame();
  DrawEndTexts(EndReason);
  plat::Flip(false);
}

}  // namespace

void StartGame() {
  HurtTimer = FallDelay = BeatCounter = PhaseCounter = 0;
  JumpLatch = LeftDelay = RightDelay = 1;
  GameScore = 0;
  GameBadges = 0;
  for (int i = 1; i <= 30; i++) GameBest[i] = 0;
  Health = 5;
  LevelNumber = 1;
  EndReason = LoadLevel(1);
  AnimPhase = 0;
  SetCellScales();
  Air = FullAir;
  // A played-back run keeps the timing it was recorded with.
  int recorded = DemoPlaybackWidth();
  BannerWidth = recorded > 0 ? recorded : W;
  BannerX = BannerWidth + 300;
}

void RulesFrame() {
  AdvanceCounters();
  // Drawing the player is also where protection counts down and no health
  // ends the game; with no display open it draws nothing.
  DrawPlayer();
  MovePlayer();
  LevelCompletion(false);
  RunAir();
}

namespace {
// The score file is written as soon as a game has its record and again
// once it is named, so a killed process or a power cut loses no game.
void KeepScores() { SaveScoresTelling(); }

}  // namespace

void PlayGame() {
  StartGame();
  DemoGameStarts();
  do GameFrame();
  while (EndReason == EndRunning);
  DemoGameEnds();

  EndScreen();
  // The record is made as soon as the game is over, under the name as it
  // stands, so that closing the window during the waits below keeps it;
  // name entry then gives it its final name.
  Scores record;
  record.Score = GameScore;
  record.Timestamp = TimestampNow("");
  record.Badges = GameBadges;
  record.Name = PlayerName;
  for (int i = 1; i <= 30; i++) record.Best[static_cast<std::size_t>(i)] = GameBest[i];
  record.Level = TableLevel;
  record.GameMode = TableMode;
  record.GameFlags = TableFlags;
  record.Quit = EndReason == EndQuit ? 1 : 0;
  LocalScores.push_back(record);
  SortScores(LocalScores);
  KeepScores();

  IdleWait(EndScreenMs);
  PauseState = PauseNoGame;
  EnterName();
  // Found again rather than kept by address: the settings panel may reload
  // the score file while the name is entered.
  for (Scores& s : LocalScores)
    if (s.Timestamp == record.Timestamp && s.Score == record.Score && s.Name == record.Name &&
        s.Quit == record.Quit) {
      s.Name = PlayerName;
      break;
    }
  KeepScores();
}
