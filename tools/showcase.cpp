/*
 * Fills the local score table with twelve records whose scores fall from 999999999999 by
 * 11111111111 each, down to 877777777778, so every score keeps twelve digits, and logs an account
 * in.
 */
#include "tools/showcase.h"

#include <cstdint>

#include "scores/score_file.h"

void FillShowcaseScores() {
  LocalScores.clear();
  const char* names[] = {"Morvanek", "Player", "Quillon the Bold", "Tessaly", "WWWWWWWWWW", "Zed",
                         "Anna-Maria", "Player 2", "Keeper of Zorvel", "Bob", "Ines", "Lu"};
  std::int64_t score = 999999999999;
  for (const char* n : names) {
    Scores s;
    s.Name = n;
    s.Score = score;
    s.Timestamp = 20240101000000 + (score % 1000);
    s.Badges = 0xFFFF;
    s.Best[30] = 1;
    LocalScores.push_back(s);
    score -= 11111111111;
  }
  UserName = "Zorvel";
  UserPassword = "secret";
  PlayerName = "Morvanek";
}
