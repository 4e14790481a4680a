// The image table: images loaded from PNG files and cut into frames, drawn
// as textured quads, and the back buffer grabbed or saved as an image.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/shared/frame_gutters.h"
#include "platform/shared/png_codec.h"
#include "platform/shared/render2d_internal.h"

namespace r2d {

// Handles are indexes + 1 and are never reused, so a handle kept from a
// closed display can never name a newer image.
std::vector<ImageEntry> Images;

ImageEntry* ImageOf(plat::ImageId id) {
  if (id <= 0 || id > static_cast<int>(Images.size())) return nullptr;
  ImageEntry* e = &Images[static_cast<std::size_t>(id - 1)];
  return e->tex ? e : nullptr;
}

plat::ImageId NewImage(const std::vector<Uint32>& px, int w, int h, int frameW, int frameH, int first, int count,
                       int flags, Uint32 format) {
  if (!Ren || w <= 0 || h <= 0 || frameW <= 0 || frameH <= 0 || frameW > w || frameH > h || first < 0 ||
      count <= 0)
    return 0;
  int cols = w / frameW, rows = h / frameH;
  int available = cols * rows - first;
  if (available <= 0) return 0;
  if (count > available) count = available;
  // Smoothed frames of a sheet would show a line of their neighbour at
  // their edges when scaled: they go into the texture apart, each with a
  // border of its own edge pixels, when the renderer can hold the result.
  plat::SpreadSheet spread;
  if ((flags & plat::ImageFiltered) && cols * rows > 1) {
    spread = plat::SpreadFrames(px, w, h, frameW, frameH);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(Ren, &info) == 0 &&
        ((info.max_texture_width > 0 && spread.w > info.max_texture_width) ||
         (info.max_texture_height > 0 && spread.h > info.max_texture_height)))
      spread = plat::SpreadSheet();
  }
  const bool apart = !spread.px.empty();
  const std::vector<Uint32>& pixels = apart ? spread.px : px;
  int texW = apart ? spread.w : w, texH = apart ? spread.h : h;
  SDL_Texture* tex = SDL_CreateTexture(Ren, format, SDL_TEXTUREACCESS_STATIC, texW, texH);
  if (!tex) return 0;
  bool opaque = true;
  for (Uint32 p : pixels) opaque = opaque && (p >> 24) == 0xFF;
  Made(tex, opaque ? TextureKind::Opaque : TextureKind::Plain);
  SDL_UpdateTexture(tex, nullptr, pixels.data(), texW * 4);
  SDL_SetTextureScaleMode(tex, (flags & plat::ImageFiltered) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  ImageEntry e;
  e.tex = tex;
  e.sheetW = texW;
  e.sheetH = texH;
  e.frameW = frameW;
  e.frameH = frameH;
  e.cellW = apart ? spread.cellW : frameW;
  e.cellH = apart ? spread.cellH : frameH;
  e.inset = apart ? plat::FrameGutter : 0;
  e.first = first;
  e.count = count;
  e.cols = cols;
  if (MidHandle) {
    e.handleX = frameW / 2.0f;
    e.handleY = frameH / 2.0f;
  }
  Images.push_back(e);
  return static_cast<plat::ImageId>(Images.size());
}

void DropImages() {
  for (ImageEntry& e : Images) {
    if (e.tex) SDL_DestroyTexture(e.tex);
    e = ImageEntry();
  }
}

namespace {

plat::ImageId LoadImageFile(const std::string& path, int frameW, int frameH, int first, int count, int flags) {
  if (!Ren) return 0;
  std::string bytes;
  if (!plat::ReadFile(path, bytes)) return 0;
  std::vector<Uint32> px;
  int w = 0, h = 0;
  // Nothing larger than the renderer can hold as one texture is decoded.
  int maxSide = plat::MaxImageSide;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(Ren, &info) == 0) {
    if (info.max_texture_width > 0 && info.max_texture_width < maxSide) maxSide = info.max_texture_width;
    if (info.max_texture_height > 0 && info.max_texture_height < maxSide) maxSide = info.max_texture_height;
  }
  if (!plat::DecodePng(bytes, px, w, h, maxSide)) return 0;
  if (flags & plat::ImageMasked)
    for (Uint32& p : px)
      if ((p & 0x00FFFFFFu) == 0) p = 0;
  if (frameW == 0) {
    frameW = w;
    frameH = h;
  }
  return NewImage(px, w, h, frameW, frameH, first, count, flags);
}

}  // namespace

}  // namespace r2d

using namespace r2d;

namespace plat {

ImageId LoadImage(const std::string& path, int flags) { return LoadImageFile(path, 0, 0, 0, 1, flags); }

ImageId LoadAnimImage(const std::string& path, int frameW, int frameH, int first, int count, int flags) {
  if (frameW <= 0 || frameH <= 0) return 0;
  return LoadImageFile(path, frameW, frameH, first, count, flags);
}

void FreeImage(ImageId image) {
  ImageEntry* e = ImageOf(image);
  if (!e) return;
  if (image == DrawingInto) EndCanvas();
  FlushBatch();
  // The frame being drawn, or the one on screen that a repeat draws again,
  // may still name the texture: it goes once no frame on screen does.
  Retire(e->tex);
  *e = ImageEntry();
}

void DrawImage(ImageId image, float x, float y, int frame) {
  ImageEntry* e = ImageOf(image);
  if (!e || frame < 0 || frame >= e->count || Invisible()) return;
  int s = e->first + frame;
  float fx = static_cast<float>((s % e->cols) * e->cellW + e->inset);
  float fy = static_cast<float>((s / e->cols) * e->cellH + e->inset);
  float iw = 1.0f / e->sheetW, ih = 1.0f / e->sheetH;
  // SDL's software renderer turns a picture through a scratch copy of the
  // whole of it, however much lies off screen: a big turned picture (the
  // pause menu's zoomed frame) goes as pieces instead, those on screen only,
  // drawn as triangles, which halves the pause menu's cost there.
  constexpr int BigSide = 256;
  constexpr float Piece = 64;
  if (SoftwareRenderer && RotSin != 0.0f && e->frameW >= BigSide && e->frameH >= BigSide) {
    for (float oy = 0; oy < e->frameH; oy += Piece)
      for (float ox = 0; ox < e->frameW; ox += Piece) {
        float pw = std::min(Piece, e->frameW - ox), ph = std::min(Piece, e->frameH - oy);
        if (!PieceOnScreen(x, y, ox - e->handleX, oy - e->handleY, pw, ph)) continue;
        Quad(e->tex, x, y, ox - e->handleX, oy - e->handleY, pw, ph, (fx + ox) * iw, (fy + oy) * ih,
             (fx + ox + pw) * iw, (fy + oy + ph) * ih, true);
      }
    return;
  }
  Quad(e->tex, x, y, -e->handleX, -e->handleY, static_cast<float>(e->frameW), static_cast<float>(e->frameH), fx * iw,
       fy * ih, (fx + e->frameW) * iw, (fy + e->frameH) * ih);
}

int ImageWidth(ImageId image) {
  ImageEntry* e = ImageOf(image);
  return e ? e->frameW : 0;
}
int ImageHeight(ImageId image) {
  ImageEntry* e = ImageOf(image);
  return e ? e->frameH : 0;
}
int ImageFrames(ImageId image) {
  ImageEntry* e = ImageOf(image);
  return e ? e->count : 0;
}

ImageId GrabBackBuffer() { return ImageFromPixels(ReadBackBuffer(), BackBufferWidth(), BackBufferHeight()); }

ImageId ImageFromPixels(const std::vector<std::uint32_t>& pixels, int width, int height) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) return 0;
  std::vector<std::uint32_t> px = pixels;
  for (std::uint32_t& p : px) p |= 0xFF000000u;
  // In the screen's own format, SDL's software renderer draws the picture
  // (the pause menu's frozen frame, turned, as triangles) by plain copying
  // rather than converting every texel (about 3 ms of the menu's frame at
  // 800x600), with the same pixels.
  // Pictures loaded from files keep ARGB8888 even when opaque: a smoothed
  // picture turned by one copy (how small ones go there) lands differently
  // from a source in the screen's format.
  return NewImage(px, width, height, width, height, 0, 1, ImageFiltered, ScreenFormat);
}

bool SavePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
  std::string out;
  return EncodePng(pixels, width, height, out) && plat::WriteFileAtomic(path, out);
}

}  // namespace plat
