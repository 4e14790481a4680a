#pragma once
// The set-up file "Setup.ini" in Files/: display, back end, frame skip,
// volumes, audio driver and control bindings.
#include <string>
#include <vector>

// Settings by number: 1 full screen, 2 wide, 3 back end, 4 display mode,
// 5 width, 6 height, 7 ESS frame skip, 11 master, 12 sound, 13 music
// volume, 14 audio driver (index into AudioDriverNames).
extern int Settings[100];

// The platform's audio driver names, taken once at start-up.
extern std::vector<std::string> AudioDriverNames;

// Stores the default settings.
void StoreDefaultSettings();

// Reads Setup.ini of the current folder (Files/) into Settings and Bindings.
void ReadSetupFile();

// Applies the lines of a set-up file's text, as ReadSetupFile does.
void ApplySetupText(const std::string& data);

// Picks the audio driver when the file named none, and makes it current.
void ChooseAudioDriver();

// Writes Setup.ini in Files/; called with the game folder current, and
// leaves it so.
void SaveSetup();

// The bytes SaveSetup writes, from the settings and bindings in memory.
std::string SetupFileText();
