#pragma once
// A plain RGBA picture for building sprite sheets, and its PNG files.
// Black (0, 0, 0) is the game's mask colour, so every opaque pixel drawn
// here is kept away from pure black and transparent pixels are pure black.
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  float r = 0, g = 0, b = 0;
};

struct Image {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;  // RGBA, row after row
};

Image NewImage(int w, int h);
Rgb MixRgb(Rgb a, Rgb b, float t);
Rgb ScaleRgb(Rgb c, float k);

// Writes an opaque pixel, lifted off pure black; outside the picture does
// nothing.
void PutPixel(Image& im, int x, int y, Rgb c);
// Adds light to a pixel (for flames); a pixel that stays black stays clear.
void AddPixel(Image& im, int x, int y, Rgb c);
bool IsOpaque(const Image& im, int x, int y);
Rgb PixelAt(const Image& im, int x, int y);
void ClearPixel(Image& im, int x, int y);

void FillRect(Image& im, int x, int y, int w, int h, Rgb c);
void FillEllipse(Image& im, float cx, float cy, float rx, float ry, Rgb c);
void DrawLine(Image& im, int x0, int y0, int x1, int y1, Rgb c);
// Fills a convex or concave polygon by the even-odd rule, sampled at pixel
// centres.
void FillPolygon(Image& im, const std::vector<float>& xy, Rgb c);
// Paints an outline colour on every clear pixel next to an opaque one.
void OutlineImage(Image& im, Rgb c);

// Copies src onto dst at (x, y), opaque pixels only.
void Blit(Image& dst, const Image& src, int x, int y);

// A sheet of frames laid out left to right, top to bottom.
Image NewSheet(int frameW, int frameH, int cols, int rows);
void PlaceFrame(Image& sheet, const Image& frame, int index, int cols);

// PNG files: 8-bit RGBA, best compression, no time stamp, so the same
// picture always gives the same bytes.
bool WritePng(const std::string& path, const Image& im);
bool ReadPng(const std::string& path, Image& out);
