#pragma once
// PNG coding in memory through libpng, kept apart from the image table so
// that the decoder can be driven on its own (tests, fuzzing).
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The widest and tallest image loaded: what every renderer the game runs on
// can hold as one texture (the game's largest sheet is 512 pixels).
constexpr int MaxImageSide = 8192;

// Decodes a PNG into 0xAARRGGBB pixels, row by row; false for anything
// libpng refuses, for sides above maxSide, and for a header that claims more
// pixels than the file's bytes could hold, all found before allocating.
bool DecodePng(const std::string& bytes, std::vector<std::uint32_t>& px, int& w, int& h,
               int maxSide = MaxImageSide);

// Encodes 0x??RRGGBB pixels as an 8-bit RGB PNG at compression level 9;
// false (out empty) when the size does not match the pixels.
bool EncodePng(const std::vector<std::uint32_t>& pixels, int width, int height, std::string& out);

}  // namespace plat
