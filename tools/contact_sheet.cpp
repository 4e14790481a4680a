// Renders the sheets of a Files/ tree to enlarged contact sheets, and each
// level as the game would lay it out at 1280x960, for looking at by eye:
// contact_sheet <root> <outDir>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/image.h"
#include "tools/levels.h"

namespace {

// Grey checks show which pixels are clear.
Image Backing(int w, int h) {
  // Fills the backing with grey checks eight pixels square, alternating 50 and 70 with blue 10
  // higher. For example, x = 8, y = 0 gives (1 + 0) % 2 = 1, so 70, while x = 0, y = 0 gives 50.
  Image im = NewImage(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float v = ((x / 8 + y / 8) % 2) ? 70.0f : 50.0f;
      PutPixel(im, x, y, Rgb{v, v, v + 10});
    }
  return im;
}

// Cuts the sheet into frameW x frameH cells and enlarges each by nearest neighbour into its own
// box, leaving a 4-pixel gap. A partial column or row at the edge is dropped by the integer
// division. For example, a 256-wide sheet of 16-pixel frames at zoom 4 gives 16 columns and an
// output 16 * (64 + 4) + 4 = 1092 wide.
Image Enlarged(const Image& sheet, int frameW, int frameH, int zoom) {
  int cols = sheet.w / frameW, rows = sheet.h / frameH, gap = 4;
  Image out = Backing(cols * (frameW * zoom + gap) + gap, rows * (frameH * zoom + gap) + gap);
  for (int fy = 0; fy < rows; fy++)
    for (int fx = 0; fx < cols; fx++)
      for (int y = 0; y < frameH * zoom; y++)
        for (int x = 0; x < frameW * zoom; x++) {
          // Dividing by zoom maps every zoom x zoom block of output back to one source pixel.
          int sx = fx * frameW + x / zoom, sy = fy * frameH + y / zoom;
          // Clear pixels are skipped, so the checks from Backing show through them.
          if (IsOpaque(sheet, sx, sy))
            PutPixel(out, gap + fx * (frameW * zoom + gap) + x, gap + fy * (frameH * zoom + gap) + y,
                     PixelAt(sheet, sx, sy));
        }
  return out;
}

// Draws one frame scaled to w x h with a colour multiply, additive or not.
void DrawFrame(Image& dst, const Image& sheet, int frame, float x, float y, float w, float h, Rgb tint,
               bool add, float alpha) {
  // Frames are taken as 128-pixel squares numbered row by row across the sheet. With a 512-wide
  // sheet (4 columns), frame 6 starts at (256, 128).
  int cols = sheet.w / 128;
  int fx = (frame % cols) * 128, fy = (frame / cols) * 128;
  for (int j = 0; j < static_cast<int>(h); j++)
    for (int i = 0; i < static_cast<int>(w); i++) {
      // Scales by i * 128 / w in float, so a 64-wide target steps two source pixels per output
      // pixel.
      int sx = fx + static_cast<int>(i * 128 / w), sy = fy + static_cast<int>(j * 128 / h);
      if (!IsOpaque(sheet, sx, sy)) continue;
      Rgb c = PixelAt(sheet, sx, sy);
      // Tint multiplies each channel, where 255 keeps the channel unchanged and lower values
      // darken it.
      c = Rgb{c.r * tint.r / 255, c.g * tint.g / 255, c.b * tint.b / 255};
      int px = static_cast<int>(x) + i, py = static_cast<int>(y) + j;
      // Additive drawing scales the colour by alpha and adds it. Plain drawing overwrites and
      // ignores alpha.
      if (add)
        AddPixel(dst, px, py, ScaleRgb(c, alpha));
      else
        PutPixel(dst, px, py, c);
    }
}

// Lays the level out as a 1280x960 image by scaling a 2432x2816 layout. Cells are 128 units, so
// each is about 67.4 x 43.6 pixels. The grid's corner sits 16 * 64 and 18 * 64 scaled units left
// of and above the centre, which gives left = 640 - 538 = 102 and top = 480 - 392 = 88.
void RenderLevel(const Level& lv, const Image& tiles, const Image& flames, const std::string& path) {
  const int W = 1280, H = 960;
  Image im = NewImage(W, H);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) PutPixel(im, x, y, Rgb{18, 16.0f + (y / 40 % 2) * 6, 34});
  float sx = W / 2432.0f, sy = H / 2816.0f;
  int left = W / 2 - static_cast<int>(16 * 64 * sx), top = H / 2 - static_cast<int>(18 * 64 * sy);
  float cw = 128 * sx, ch = 128 * sy;
  for (int r = 0; r < LevelRows; r++)
    for (int c = 0; c < LevelCols; c++) {
      float x = left + c * cw, y = top + r * ch;
      int k = lv.cell[r][c];
      Rgb white{255, 255, 255};
      if (k == 1) DrawFrame(im, tiles, 4, x, y, cw, ch, white, false, 1);
      if (k == 2) DrawFrame(im, tiles, 6, x, y, cw, ch, white, false, 1);
      if (k == 3) {
        // With the phase fixed at 3, the tint depends only on row and column, so each run draws
        // the same picture. Each channel stays within 150 plus or minus 80.
        float phase = 3.0f;
        Rgb t{150 + 80 * std::sin(2 * phase + 3 * c), 150 + 80 * std::cos(4 * phase + 5 * r),
              150 - 80 * std::cos(3 * phase + 5 * c + 3 * r)};
        DrawFrame(im, tiles, 7, x, y, cw, ch, t, false, 1);
      }
      // Cell kind 9 cycles through frames 8 to 11 by row.
      if (k == 9) DrawFrame(im, tiles, 8 + (r % 4), x, y, cw, ch, white, false, 1);
      if (k == 5 || k == 6) DrawFrame(im, tiles, 5, x, y, cw, ch, white, false, 1);
      // Flames are 15 additive layers, each 0.05 smaller and 3 pixels higher than the last (scale
      // 0.75 down to 0.05) and dimmer in step. The frame index mixes row, column and layer, so
      // neighbouring cells flicker differently.
      if (k == 8)
        for (int n = 0; n < 15; n++) {
          float s = 0.75f - 0.05f * n;
          DrawFrame(im, flames, (r * 7 + c * 3 + n) % 16, x + cw / 2 - cw * s / 2,
                    y + 96 * sy - 3.0f * n - ch * s / 2, cw * s, ch * s, white, true, s);
        }
    }
  // Drawn after the grid so the start marker stays on top of that cell's tile.
  DrawFrame(im, tiles, 1, left + StartCol * cw, top + StartRow * ch, cw, ch, Rgb{255, 255, 255}, false, 1);
  WritePng(path, im);
}

}  // namespace

// Exits with 2 when arguments are missing and 1 when a listed sheet cannot be read.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: contact_sheet <root> <outDir>\n");
    return 2;
  }
  std::string root = argv[1], out = argv[2];
  struct Sheet {
    const char* file;
    int fw, fh, zoom;
  };
  const Sheet sheets[] = {{"Common/icons.png", 16, 16, 4},   {"214/gfxa.png", 128, 128, 1},
                          {"214/flames.png", 128, 128, 1},   {"214/badges.png", 64, 64, 1},
                          {"Common/logo50.png", 0, 0, 1},    {"Common/logo.png", 0, 0, 1},
                          {"Common/Tessaly.png", 0, 0, 1},   {"214/logo.png", 0, 0, 1}};
  for (const Sheet& s : sheets) {
    Image im;
    if (!ReadPng(root + "/" + s.file, im)) {
      std::fprintf(stderr, "cannot read %s\n", s.file);
      return 1;
    }
    std::string name = s.file;
    // Slashes become underscores so each sheet lands flat in outDir, e.g. "Common/icons.png"
    // becomes "sheet_Common_icons.png".
    for (char& ch : name)
      if (ch == '/') ch = '_';
    // A frame size of 0 treats the whole image as a single frame.
    Image view = Enlarged(im, s.fw ? s.fw : im.w, s.fh ? s.fh : im.h, s.zoom);
    WritePng(out + "/sheet_" + name, view);
    // Sheets enlarged four times are also written at twice size under a "sheet_small_" name.
    if (s.zoom == 4) WritePng(out + "/sheet_small_" + name, Enlarged(im, s.fw, s.fh, 2));
  }
  Image tiles, flames;
  ReadPng(root + "/214/gfxa.png", tiles);
  ReadPng(root + "/214/flames.png", flames);
  std::ifstream in(root + "/214/level.dat", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // Each parsed level gets its own PNG, numbered from 1.
  std::vector<Level> levels = ParseLevels(ss.str());
  for (size_t i = 0; i < levels.size(); i++)
    RenderLevel(levels[i], tiles, flames, out + "/level" + std::to_string(i + 1) + ".png");
  std::printf("contact sheets written to %s\n", out.c_str());
  return 0;
}
