#include "ui/assets.h"

#include <string>

#include "audio/music.h"
#include "audio/sfx.h"
#include "base/build_info.h"
#include "base/data_folders.h"
#include "base/display_state.h"
#include "base/game_folder.h"
#include "base/log.h"
#include "base/text.h"
#include "config/setup_file.h"
#include "platform/files.h"
#include "scores/score_file.h"
#include "ui/draw.h"

plat::FontId SystemFonts[20];
plat::FontId FontTable[100];
float FontScale = 1.0f;
float SmallFontScale = 1.0f;
std::string FaceName;
plat::ImageId IconSheet = 0;
plat::ImageId IconSheetCrisp = 0;
plat::ImageId FamilyLogo = 0;
plat::ImageId CommunityLogo = 0;
plat::SoundId BadgeSound = 0;
plat::ImageId BadgeSheet = 0;
plat::ImageId GameLogo = 0;
plat::ImageId TileSheet = 0;
plat::ImageId FlameSheet = 0;

namespace {

// Which face and nominal size each system font slot has; a factor of 0 means
// the size is not scaled.
enum FaceKind { MainFace, BlueHighway, Acknowledge };
enum FactorKind { Unscaled, Normal, Small };
struct SystemFontSlot {
  FaceKind face;
  int size;
  FactorKind factor;
};
constexpr SystemFontSlot SystemFontSlots[13] = {
    {MainFace, 24, Normal},     {MainFace, 16, Small},      {MainFace, 16, Small},
    {MainFace, 20, Normal},     {BlueHighway, 96, Normal},  {BlueHighway, 72, Normal},
    {BlueHighway, 32, Normal},  {MainFace, 32, Normal},     {MainFace, 14, Normal},
    {Acknowledge, 112, Unscaled}, {Acknowledge, 96, Unscaled}, {Acknowledge, 32, Unscaled},
    {Acknowledge, 20, Unscaled},
};
constexpr int FontTableSizes[9] = {8, 12, 18, 24, 32, 40, 52, 64, 96};

constexpr int Masked = plat::ImageMasked | plat::ImageFiltered;

std::string FaceFile(FaceKind face) {
  if (face == BlueHighway) return "Blue Highway.ttf";
  if (face == Acknowledge) return "Acknowledge TT BRK.ttf";
  return FaceName + ".ttf";
}

float FactorOf(FactorKind f) { return f == Normal ? FontScale : f == Small ? SmallFontScale : 1.0f; }

plat::FontId LoadSizedFont(FaceKind face, int nominal, float factor) {
  return plat::LoadFont(FaceFile(face), static_cast<int>(nominal * factor));
}

void LoadFonts() {
  FontScale = DisplayWidth >= 900 ? 1.0f : DisplayWidth >= 600 ? 1.2f : 1.5f;
  SmallFontScale = DisplayWidth >= 900 ? 1.0f : DisplayWidth >= 600 ? 1.4f : 2.0f;
  FaceName = DisplayWidth > 800 ? "November" : "SVBasicManual";
  for (int slot = 1; slot <= 13; slot++) {
    const SystemFontSlot& s = SystemFontSlots[slot - 1];
    SystemFonts[slot] = LoadSizedFont(s.face, s.size, FactorOf(s.factor));
  }
  for (int face = 0; face < 3; face++)
    for (int size = 0; size <= 8; size++)
      FontTable[face * 10 + size] = LoadSizedFont(static_cast<FaceKind>(face), FontTableSizes[size], FontScale);
}

// The first load of a run shows the backdrop and plays the jingle at once.
void FirstLoadSplash() {
  BeginFrame(1);
  DrawBackdrop();
  plat::ChannelId ch = plat::AllocChannel();
  plat::CueSound(BadgeSound, ch);
  ChannelSlots[256] = ch;
  if (ch) {
    plat::SetChannelVolume(ch, UserVolume(setting::Sound));
    plat::ResumeChannel(ch);
  }
  plat::Flip(false);
  GraphicsOpen = 1;
}

}  // namespace

void ResetAssets() {
  for (plat::FontId& f : SystemFonts) f = 0;
  for (plat::FontId& f : FontTable) f = 0;
  FontScale = SmallFontScale = 1.0f;
  FaceName.clear();
  IconSheet = IconSheetCrisp = FamilyLogo = CommunityLogo = BadgeSheet = GameLogo = TileSheet = FlameSheet = 0;
  BadgeSound = 0;
}

void UseFont(int face, int size) {
  if (face < 1 || face > 3) face = 1;
  if (size < 0 || size > 8) size = 0;
  plat::SetFont(FontTable[(face - 1) * 10 + size]);
}

void LoadCommonObjects() {
  bool reopening = GraphicsOpen == 1;
  plat::SetAutoMidHandle(true);
  LogLine("");
  LogLine("Loading : Common Objects");
  LogLine("");
  LogLine("Switching to Default Folder");
  LogLine("");
  EnterFolder(DataPath("Common/"));
  LogLine("\tDefault Fonts");
  LoadFonts();
  LogLine("\tDefault Icons");
  IconSheet = plat::LoadAnimImage("icons.png", 16, 16, 0, 64, Masked);
  IconSheetCrisp = plat::LoadAnimImage("icons.png", 16, 16, 0, 64, plat::ImageMasked);
  LogLine("\tLogos");
  FamilyLogo = plat::LoadImage(Find(FamilyPrefix, "Quillon 50") > 0 ? "logo50.png" : "logo.png", Masked);
  CommunityLogo = plat::LoadImage("Tessaly.png", Masked);
  LogLine("\tBadgeGet");
  BadgeSound = plat::LoadSound("open.ogg", MaxSoundSeconds);
  if (GraphicsOpen == 0) FirstLoadSplash();
  LogLine("");
  LogLine("Switching to Game Folder");
  // Back by name, not by going up: a missing folder must not leave a later
  // save one level off. Without a game folder the data tree stays current.
  plat::ChangeDir(DataPath(""));
  EnterFolder(GamePath(""));
  BadgeSheet = plat::LoadAnimImage("badges.png", 64, 64, 0, 16, Masked);
  LogLine("");
  LogLine("Loading Sound effects");
  for (int n = 1; n <= 200; n++) {
    std::string file = Pad3(n) + ".wav";
    if (plat::FileType(file) != 1) continue;
    LogLine("\tSFX(" + std::to_string(n) + ")");
    SfxSounds[n] = plat::LoadSound(file, MaxSoundSeconds);
  }
  LogLine("Sounds loaded");
  LogLine("");
  // The file is reread at every opening of the display. On a reopening the
  // games played since start-up exist only in memory, so they are saved
  // first; rereading would otherwise throw them away.
  // A failure is logged only: each game's save at its end has told the
  // player already.
  if (reopening) SaveScores();
  LoadScores();
}

void LoadGameObjects() {
  LoadMusicSamples();
  GameLogo = plat::LoadImage("logo.png", Masked);
  TileSheet = plat::LoadAnimImage("gfxa.png", 128, 128, 0, 16, Masked);
  FlameSheet = plat::LoadAnimImage("flames.png", 128, 128, 0, 16, Masked);
}
