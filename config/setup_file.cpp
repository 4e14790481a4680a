#include "config/setup_file.h"

#include <cstdlib>

#include "base/data_folders.h"
#include "base/game_folder.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "config/controls.h"
#include "platform/audio.h"
#include "platform/files.h"

int Settings[100];
std::vector<std::string> AudioDriverNames;

namespace {

// Set when the file named an audio driver, so the automatic choice is skipped.
bool DriverGiven = false;

struct DefaultSetting {
  int number;
  int value;
};
constexpr DefaultSetting SettingDefaults[] = {
    {setting::Fullscreen, 0}, {setting::Widescreen, 0}, {setting::Backend, 0}, {setting::DisplayMode, 0},
    {setting::Width, 800},    {setting::Height, 600},   {setting::FrameSkip, 0}, {setting::Master, 50},
    {setting::Sound, 50},     {setting::Music, 50},     {setting::AudioDriver, 0}};

constexpr const char* EngineLines[3] = {"GFX Engine = OpenGL", "GFX Engine = DX9", "GFX Engine = DX7"};

std::string DriverName(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= AudioDriverNames.size()) return "";
  return AudioDriverNames[static_cast<std::size_t>(index)];
}

void ApplyLine(const std::string& line) {
  std::string key = Upper(Trim(FieldOf(line, "=", 1)));
  std::string value = Trim(FieldOf(line, "=", 2));
  std::string upper = Upper(value);
  if (key == "AUDIODRIVER") {
    DriverGiven = true;
    for (std::size_t i = 0; i < AudioDriverNames.size(); i++)
      if (AudioDriverNames[i] == value) Settings[setting::AudioDriver] = static_cast<int>(i);
  } else if (key == "FULLSCREEN") {
    if (upper == "TRUE" || upper == "ON") {
      Settings[setting::Fullscreen] = 1;
      LogLine("\tSetting to Fullscreen");
    }
  } else if (key == "GFX ENGINE" || key == "GFXENGINE") {
    if (upper == "DX9") {
      Settings[setting::Backend] = 1;
      LogLine("\tDirectX 9 Mode");
    } else if (upper == "DX7") {
      Settings[setting::Backend] = 2;
      LogLine("\tDirectX 7 Mode");
    }
  } else if (key == "WIDTH") {
    Settings[setting::Width] = AbsoluteValue(ParseInt(value));
  } else if (key == "HEIGHT") {
    Settings[setting::Height] = AbsoluteValue(ParseInt(value));
  } else if (key == "ESS") {
    // Deliberately only the key counts: ESS=0 switches it on too, and
    // existing files rely on that.
    Settings[setting::FrameSkip] = 1;
    LogLine("\tAssuming Emergency Slow System values.");
  } else if (key == "KEY") {
    int slot = AbsoluteValue(ParseInt(FieldOf(value, ",", 1)));
    int code = AbsoluteValue(ParseInt(FieldOf(value, ",", 2)));
    if (slot >= 0 && slot <= 99) Bindings[slot] = code;
  } else if (key == "MASTER") {
    Settings[setting::Master] = AbsoluteValue(ParseInt(value));
  } else if (key == "SOUND") {
    Settings[setting::Sound] = AbsoluteValue(ParseInt(value));
  } else if (key == "MUSIC") {
    Settings[setting::Music] = AbsoluteValue(ParseInt(value));
  }
}

}  // namespace

void StoreDefaultSettings() {
  for (int& s : Settings) s = 0;
  for (const DefaultSetting& d : SettingDefaults) Settings[d.number] = d.value;
  DriverGiven = false;
}

void ResetSetupFile() {
  StoreDefaultSettings();
  AudioDriverNames.clear();
}

void ReadSetupFile() {
  DriverGiven = false;
  const std::string path = DataPath("Setup.ini");
  // A save the program was stopped in can leave its temporary file behind.
  plat::RemoveStaleTemp(path);
  if (plat::FileType(path) != 1) return;
  std::string data;
  // A file that is there but cannot be read leaves the settings as they
  // are; so does one too large to be a set-up file, taken as damaged.
  const plat::ReadOutcome read = plat::ReadFileWithin(path, MaxSetupFileBytes, data);
  if (read == plat::ReadOutcome::TooLarge) LogLine("\tSetup file too large, ignored");
  if (read != plat::ReadOutcome::Read) return;
  LogLine("\tReading Setup File");
  ApplySetupText(data);
}

void ApplySetupText(const std::string& data) {
  std::string line;
  for (std::size_t pos = 0; NextLine(data, pos, line);) ApplyLine(line);
}

void ChooseAudioDriver() {
  if (!DriverGiven) {
    bool mark = false;
    for (std::size_t i = 0; i < AudioDriverNames.size(); i++) {
      std::string n6 = Upper(Left(AudioDriverNames[i], 6));
      std::string n4 = Upper(Left(AudioDriverNames[i], 4));
      if (n6 == "OPENAL" && !mark) {
        Settings[setting::AudioDriver] = static_cast<int>(i);
        mark = true;
      }
      if (n4 == "FREE" && !mark) {
        Settings[setting::AudioDriver] = static_cast<int>(i);
        mark = true;
      }
      if (n6 == "DIRECT") {
        Settings[setting::AudioDriver] = static_cast<int>(i);
        mark = true;
      }
    }
  }
  LogLine("Setting Audio Driver");
  std::string name = DriverName(Settings[setting::AudioDriver]);
  if (!name.empty() && plat::AudioDriverExists(name)) {
    if (Upper(Left(name, 6)) != "OPENAL" || plat::EnableOpenAL()) plat::SetAudioDriver(name);
  }
  LogLine("Set Audio Driver");
  LogLine("");
  LogLine("\tRequested Resolution : " + std::to_string(Settings[setting::Width]) + "x" + std::to_string(Settings[setting::Height]));
  LogLine("\tSetup Loaded");
  LogLine("");
}

std::string SetupFileText() {
  std::vector<std::string> lines;
  lines.push_back("[Graphics]");
  lines.push_back(Settings[setting::Fullscreen] == 1 ? "Fullscreen = True" : "Fullscreen = False");
  if (Settings[setting::Backend] >= 0 && Settings[setting::Backend] <= 2) lines.push_back(EngineLines[Settings[setting::Backend]]);
  lines.push_back("Width=" + std::to_string(Settings[setting::Width]));
  lines.push_back("Height=" + std::to_string(Settings[setting::Height]));
  if (Settings[setting::FrameSkip] == 1)
    lines.push_back("ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..");
  lines.push_back("");
  lines.push_back("[Audio]");
  lines.push_back("Master = " + std::to_string(Settings[setting::Master]));
  lines.push_back("Sound = " + std::to_string(Settings[setting::Sound]));
  lines.push_back("Music = " + std::to_string(Settings[setting::Music]));
  lines.push_back("AudioDriver = " + DriverName(Settings[setting::AudioDriver]));
  for (const std::string& name : AudioDriverNames) lines.push_back("; AudioDriver = " + name);
  lines.push_back("");
  lines.push_back("[Controls]");
  for (int i = 0; i <= 99; i++)
    if (Bindings[i] > 0) lines.push_back("Key=" + std::to_string(i) + "," + std::to_string(Bindings[i]));
  return JoinLines(lines);
}

bool SaveSetup() {
  // Named from the data tree rather than by going up from the game folder,
  // which would land elsewhere when the game folder is missing. Written
  // whole to a temporary file and renamed over the old one, so a crash or a
  // full disk never leaves a truncated Setup.ini behind. A failure keeps the
  // old file and the settings in memory.
  const std::string path = DataPath("Setup.ini");
  if (plat::WriteFileAtomic(path, SetupFileText())) return true;
  LogLine("Settings not saved : " + path);
  return false;
}
