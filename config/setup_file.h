#pragma once
// The set-up file "Setup.ini" in Files/: display, back end, frame skip,
// volumes, audio driver and control bindings.
#include <cstddef>
#include <string>
#include <vector>

// Settings by number; the numbers are the names below.
extern int Settings[100];

// What each entry of Settings holds.
namespace setting {
constexpr int Fullscreen = 1;   // 1 full screen, 0 a window
constexpr int Widescreen = 2;   // 1 when the display is 16:9 or 16:10
constexpr int Backend = 3;      // 0 OpenGL, 1 "DX9", 2 "DX7"
constexpr int DisplayMode = 4;  // entry of DisplayModes
constexpr int Width = 5;
constexpr int Height = 6;
constexpr int FrameSkip = 7;    // ESS: 1 presents every other frame
constexpr int Master = 11;      // volumes, 0..100
constexpr int Sound = 12;
constexpr int Music = 13;
constexpr int AudioDriver = 14; // index into AudioDriverNames
}  // namespace setting

// The platform's audio driver names, taken once at start-up.
extern std::vector<std::string> AudioDriverNames;

// Stores the default settings.
void StoreDefaultSettings();
// The default settings and no audio driver listed yet.
void ResetSetupFile();

// The largest Setup.ini read; a real one is a few hundred bytes.
constexpr std::size_t MaxSetupFileBytes = std::size_t(4) << 20;

// Reads Setup.ini of the current folder (Files/) into Settings and Bindings.
void ReadSetupFile();

// Applies the lines of a set-up file's text, as ReadSetupFile does.
void ApplySetupText(const std::string& data);

// Picks the audio driver when the file named none, and makes it current.
void ChooseAudioDriver();

// Writes Setup.ini in Files/; called with the game folder current, and
// leaves it so. False, with a line in the debug log, when it could not be
// written (Setup.ini is a folder, the disk is full); the old file and the
// settings in memory are kept.
bool SaveSetup();

// The bytes SaveSetup writes, from the settings and bindings in memory.
std::string SetupFileText();
