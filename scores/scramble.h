#pragma once
// Scrambling of score-file lines and score-server data: a text becomes
// upper-case hexadecimal that cannot be read or edited by hand, and comes
// back only when nothing was altered. Texts are bytes.
#include <string>

// The key an empty key stands for; built from the build constants at
// start-up and never stored.
extern std::string DefaultKey;

// The key BuildDefaultKey derives, for any game: titles is the family
// prefix, a space and the game title. The score server derives the key of
// each game it serves with it. Empty when a text is empty.
std::string DefaultKeyFor(const std::string& titles, const std::string& secondTitle,
                          long long gameNumber);

// Sum of code x 3 x position (from 1), kept modulo 4096 as it goes.
int Checksum12(const std::string& text);

// The text rotated left by r places.
std::string Rotate(const std::string& text, long long r);

// Value of hexadecimal digits; "A".."F" are 10..15, other letters count 0.
int HexValue(const std::string& digits);

// 2 x (length + 12) hexadecimal digits. An empty key means DefaultKey.
std::string Scramble(const std::string& text, const std::string& key);

// The text that was scrambled, or "XXX" when the digits were altered,
// truncated, lengthened or scrambled with another key.
std::string Unscramble(const std::string& hex, const std::string& key);

// DefaultKey back to empty, as before start-up.
void ResetScramble();
