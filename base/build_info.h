#pragma once
// What makes this build this game of the series. Every game is the same
// framework with its own constants here and its own data folder.

// The game's number in its series; its last three digits name the game
// folder inside Files/.
constexpr int GameNumber = 214;
constexpr const char* FamilyPrefix = "Quillon 50 -";
constexpr const char* GameTitle = "Zorvel Keep";
// Used only to build the score-scrambling key.
constexpr const char* SecondTitle = "Tumbly Narr";
// 1 makes the online score page of the title screen reachable; the build
// option ONLINE_ENABLED sets it (off as the game ships). OnlineEnabled
// starts as the build's value and is a variable only so that tests can
// show the page, or hide it, in either build; the game never changes it.
#ifndef ZORVEL_ONLINE_ENABLED
#define ZORVEL_ONLINE_ENABLED 0
#endif
constexpr int OnlineBuild = ZORVEL_ONLINE_ENABLED;
inline int OnlineEnabled = OnlineBuild;
// The program's file name, and the name of the player's data folder
// (~/.local/share/zorvel/) when the data tree cannot be written.
constexpr const char* ProgramName = "zorvel";
