#pragma once
// The game's sounds, synthesised: the numbered effects, the start-up
// jingle, and the music's drum kits and instruments.
#include <string>

#include "tools/wave.h"

// The effect numbers the game and title screen play (2 to 9, 98, 99).
const int* EffectNumbers(int& count);
Wave MakeEffect(int number);
Wave MakeJingle();
// kit 1 or 2, sound 1 to 8.
Wave MakeDrum(int kit, int sound);
// Melodic samples, each recorded at the pitch of the note "q" for its
// voice: bass C3, accompaniment C4, lead C5.
constexpr int InstrumentVariants = 2;
Wave MakeBass(int variant);
Wave MakeLead(int variant);
Wave MakeAccompany(int variant);
// The song file written to music/keep.ini.
std::string SongText();
