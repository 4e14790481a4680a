#pragma once
// Recorded runs: a game's outcome depends only on player 1's controls frame
// by frame (and the pause menu's keys), so a run is kept as the frames at
// which those keys go down and up, and plays back exactly.
//
// The file is plain text:
//   ZORVEL-DEMO 2 <level file checksum, 8 hex digits>
//   width <virtual width>     the screen's virtual width when recorded: the
//                             level banner's length in frames follows it
//   bind <control> <key>      player 1's key of each control when recorded
//   <frame> <key> down|up     frames count from the game's first frame
//   end <frame>               the frame the game ended in (may be missing
//                             when the recording was cut short)
// Version 1 files have no width line; they were recorded at the 4:3 width.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_script.h"

constexpr char DemoMagic[] = "ZORVEL-DEMO";
constexpr int DemoVersion = 2;
// The width of runs recorded before the width was kept.
constexpr int DemoOldWidth = 1280;

struct Demo {
  std::uint32_t levelSum = 0;
  int width = DemoOldWidth;
  // Player 1's key of controls 0, 3, 5 and 10 as recorded, 0 when unbound.
  int bindings[4] = {};
  std::vector<plat::InputEvent> events;
  int endFrame = -1;
};

// The controls a demo records, in the order of Demo::bindings.
constexpr int DemoControls[4] = {0, 3, 5, 10};

// A checksum of the level file's bytes (32-bit FNV-1a).
std::uint32_t LevelChecksum(const std::string& data);

// Reads demo text; false with a message saying what is wrong.
bool ParseDemo(const std::string& text, Demo& out, std::string& error);
// The header and bind lines of a demo.
std::string DemoHeaderText(const Demo& demo);
std::string DemoEventLine(const plat::InputEvent& e);

// The next game plays this demo, or is recorded into this file. The path is
// made absolute at once. False, with a message, for a demo that cannot be
// read or is damaged.
bool PlayDemoNext(const std::string& path, std::string& error);
bool RecordDemoNext(const std::string& path, std::string& error);
void PlayDemo(const Demo& demo);
// Whether a demo is waiting to be played or recorded.
bool DemoRequested();
// Before the requested game starts: false, with a message, when the demo
// was recorded against another level file or the player's controls cannot
// play it; the game is then not started.
bool DemoReady(std::string& error);

// The virtual width the demo about to play or playing was recorded at; 0
// when no demo plays.
int DemoPlaybackWidth();

// Called by the game: before its first frame, after each frame, and once
// its last frame is over.
void DemoGameStarts();
void DemoFrameDone();
void DemoGameEnds();

void ResetDemo();
