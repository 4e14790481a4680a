/*
 * Provides a small software rasteriser over an RGBA byte buffer, used to draw sprites and assemble
 * them into PNG sheets. Every shape routine draws through PutPixel, which clips to the picture,
 * rounds each channel to a byte and keeps opaque pixels off pure black. AddPixel is the one
 * additive path, and its alpha follows the colour. PlaceFrame copies raw bytes, transparency
 * included, into a sheet made by NewSheet. WritePng uses libpng's classic write API and ReadPng
 * its simplified read API.
 */
#include "tools/image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Rounds to the nearest byte and clamps: 127.6 becomes 128 and 300 becomes 255. The negated test
// also sends NaN and negatives to 0.
std::uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint8_t>(v + 0.5f);
}

}  // namespace

Image NewImage(int w, int h) {
  Image im;
  im.w = w;
  im.h = h;
  im.px.assign(static_cast<size_t>(w) * h * 4, 0);
  return im;
}

Rgb MixRgb(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb ScaleRgb(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

void PutPixel(Image& im, int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= im.w || y >= im.h) return;
  // The offset is computed in size_t, with four bytes per pixel, row after row.
  std::uint8_t* p = &im.px[(static_cast<size_t>(y) * im.w + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  // An opaque pixel must never read as the mask colour.
  if (p[0] == 0 && p[1] == 0 && p[2] == 0) p[2] = 1;
  p[3] = 255;
}

void AddPixel(Image& im, int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= im.w || y >= im.h) return;
  std::uint8_t* p = &im.px[(static_cast<size_t>(y) * im.w + x) * 4];
  // The stored byte is added as a float, so the sum is rounded and clamped by ToByte.
  p[0] = ToByte(p[0] + c.r);
  p[1] = ToByte(p[1] + c.g);
  p[2] = ToByte(p[2] + c.b);
  // Alpha is 255 only while some channel is non-zero, so a sum that stays black keeps the pixel
  // transparent rather than opaque black.
  p[3] = (p[0] | p[1] | p[2]) ? 255 : 0;
}

bool IsOpaque(const Image& im, int x, int y) {
  if (x < 0 || y < 0 || x >= im.w || y >= im.h) return false;
  return im.px[(static_cast<size_t>(y) * im.w + x) * 4 + 3] != 0;
}

Rgb PixelAt(const Image& im, int x, int y) {
  // A pixel outside the picture reads as black, the same as a clear one.
  if (x < 0 || y < 0 || x >= im.w || y >= im.h) return {};
  const std::uint8_t* p = &im.px[(static_cast<size_t>(y) * im.w + x) * 4];
  return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

void ClearPixel(Image& im, int x, int y) {
  if (x < 0 || y < 0 || x >= im.w || y >= im.h) return;
  std::uint8_t* p = &im.px[(static_cast<size_t>(y) * im.w + x) * 4];
  p[0] = p[1] = p[2] = p[3] = 0;
}

void FillRect(Image& im, int x, int y, int w, int h, Rgb c) {
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++) PutPixel(im, i, j, c);
}

void FillEllipse(Image& im, float cx, float cy, float rx, float ry, Rgb c) {
  if (rx <= 0 || ry <= 0) return;
  // The box runs from floor to ceil of each extent; for example, cx = 4 and rx = 2 scan columns 2
  // to 6.
  int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      // The test is made at pixel centres, normalised so that the edge lies at radius 1.
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) PutPixel(im, x, y, c);
    }
}

void DrawLine(Image& im, int x0, int y0, int x1, int y1, Rgb c) {
  // This is Bresenham's integer line, with dy kept negative so that a single error term serves
  // both axes. Both end points are drawn.
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (true) {
    PutPixel(im, x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    // When both tests pass in the same pass, the step is diagonal.
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void FillPolygon(Image& im, const std::vector<float>& xy, Rgb c) {
  size_t n = xy.size() / 2;
  if (n < 3) return;
  for (int y = 0; y < im.h; y++) {
    float py = y + 0.5f;
    std::vector<float> cuts;
    for (size_t i = 0; i < n; i++) {
      float ax = xy[2 * i], ay = xy[2 * i + 1];
      float bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
      // The half-open test counts a shared vertex once and skips horizontal edges, where ay == by
      // can never pass.
      if ((ay <= py && by > py) || (by <= py && ay > py))
        cuts.push_back(ax + (py - ay) / (by - ay) * (bx - ax));
    }
    std::sort(cuts.begin(), cuts.end());
    // Sorted crossings pair up as inside spans. For example, a square from 0 to 4 gives cuts 0 and
    // 4 on each row, filling the pixels whose centres are 0.5 to 3.5.
    for (size_t k = 0; k + 1 < cuts.size(); k += 2)
      for (int x = 0; x < im.w; x++) {
        float px = x + 0.5f;
        if (px >= cuts[k] && px < cuts[k + 1]) PutPixel(im, x, y, c);
      }
  }
}

void OutlineImage(Image& im, Rgb c) {
  // Neighbours are read from a snapshot, so outline pixels painted in this pass do not count as
  // opaque. The outline therefore stays one pixel thick and grows only in the four directions.
  Image copy = im;
  for (int y = 0; y < im.h; y++)
    for (int x = 0; x < im.w; x++) {
      if (IsOpaque(copy, x, y)) continue;
      if (IsOpaque(copy, x - 1, y) || IsOpaque(copy, x + 1, y) || IsOpaque(copy, x, y - 1) ||
          IsOpaque(copy, x, y + 1))
        PutPixel(im, x, y, c);
    }
}

void Blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; j++)
    for (int i = 0; i < src.w; i++)
      if (IsOpaque(src, i, j)) PutPixel(dst, x + i, y + j, PixelAt(src, i, j));
}

Image NewSheet(int frameW, int frameH, int cols, int rows) {
  return NewImage(frameW * cols, frameH * rows);
}

void PlaceFrame(Image& sheet, const Image& frame, int index, int cols) {
  // The slot position comes from the frame's own size, so every frame must have the size given to
  // NewSheet. Since nothing is clipped here, index must be below the sheet's cols times rows.
  int fx = (index % cols) * frame.w, fy = (index / cols) * frame.h;
  for (int j = 0; j < frame.h; j++)
    for (int i = 0; i < frame.w; i++) {
      size_t s = (static_cast<size_t>(j) * frame.w + i) * 4;
      size_t d = (static_cast<size_t>(fy + j) * sheet.w + fx + i) * 4;
      // Raw bytes are copied, so clear pixels stay clear and colours are not rounded again.
      for (int k = 0; k < 4; k++) sheet.px[d + k] = frame.px[s + k];
    }
}

bool WritePng(const std::string& path, const Image& im) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng long-jumps back to this test on any later write error. The failure branch then frees
  // both structs and closes the file.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, im.w, im.h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < im.h; y++)
    png_write_row(png, const_cast<png_bytep>(&im.px[static_cast<size_t>(y) * im.w * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The result of fclose is returned, so a failed final flush also counts as a failed write.
  return std::fclose(f) == 0;
}

bool ReadPng(const std::string& path, Image& out) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, path.c_str())) return false;
  // Setting the format after the header read makes libpng convert any source type to 8-bit RGBA.
  pi.format = PNG_FORMAT_RGBA;
  out = NewImage(static_cast<int>(pi.width), static_cast<int>(pi.height));
  // A stride of 0 means rows are packed at width times 4, matching Image. On failure, out has
  // already been replaced by a blank picture of the file's size.
  if (!png_image_finish_read(&pi, nullptr, out.px.data(), 0, nullptr)) {
    png_image_free(&pi);
    return false;
  }
  return true;
}
