#pragma once
// What the parts of the 2D layer share: the renderer, the drawing state,
// the image table and the frame being gathered. Only the render2d files of
// this folder include it; everything else goes through platform/display.h
// and platform/shared/render2d.h.
#include <SDL.h>

#include <cstddef>
#include <vector>

#include "platform/display.h"
#include "platform/shared/render2d.h"

namespace r2d {

// ---- The renderer and the drawing state (render2d.cpp) ----
extern SDL_Renderer* Ren;
extern bool SkipInvisible;
extern bool SoftwareRenderer;
// The format pictures of the screen itself are kept in: the window's own
// where the renderer draws on the window's surface and that format holds
// our pixels as they are (XRGB8888), else ARGB8888.
extern Uint32 ScreenFormat;
// The GL renderers only queue commands, even after SDL hands them over;
// glFlush sets them going.
using GlFlushFn = void (*)();
extern GlFlushFn GlFlush;
// The back end's way to show part of the back buffer, or null.
extern render2d::ShowPartFn ShowPart;
extern int VirtW, VirtH;
extern int ColR, ColG, ColB;
extern float Alpha;
extern int Blend;
extern float ScaleX, ScaleY;
extern float Rotation, RotCos, RotSin;
extern bool MidHandle;

// ---- The image table (render2d_images.cpp) ----
struct ImageEntry {
  SDL_Texture* tex = nullptr;
  int sheetW = 0, sheetH = 0;
  int frameW = 0, frameH = 0;
  int first = 0, count = 0, cols = 1;
  // Stride of the frames in the texture and where a frame starts in its
  // cell: a filtered sheet keeps its frames apart (frame_gutters.h).
  int cellW = 0, cellH = 0, inset = 0;
  float handleX = 0, handleY = 0;
  // A canvas: the real size it was made at, and whether it lost its picture.
  bool canvas = false, lost = false;
  int realW = 0, realH = 0;
};
// Handles are indexes + 1 and are never reused, so a handle kept from a
// closed display can never name a newer image.
extern std::vector<ImageEntry> Images;

// The live image of a handle, or null.
ImageEntry* ImageOf(plat::ImageId id);
// A new image from 0xAARRGGBB pixels, cut into frames, in a texture of the
// given format (ARGB8888, or XRGB8888 for opaque pixels); 0 when it cannot
// be.
plat::ImageId NewImage(const std::vector<Uint32>& px, int w, int h, int frameW, int frameH, int first, int count,
                       int flags, Uint32 format = SDL_PIXELFORMAT_ARGB8888);
// Destroys every image's texture, before the renderer goes.
void DropImages();

// ---- Canvases (render2d_canvases.cpp) ----
extern bool CanvasesAllowed;
// The canvas being drawn into, 0 the back buffer.
extern plat::ImageId DrawingInto;

// ---- Fonts and their glyph atlases (render2d_fonts.cpp) ----
// Closes the fonts made on the renderer; the default font keeps its face.
void CloseFonts();
// Forgets every font, the default one too.
void ForgetFonts();

// ---- The frame being gathered and sent (render2d_batch.cpp) ----
// Every texture made is registered, and unregistered when destroyed, so that
// frames are compared by a serial rather than an address.
// An opaque texture (every pixel's alpha full) drawn at full alpha replaces
// what is under it, which rasterisers do faster than blending.
enum class TextureKind { Plain, Opaque };
void Made(SDL_Texture* tex, TextureKind kind = TextureKind::Plain);
void Unmade(SDL_Texture* tex);
// A texture replaced while text or pictures queued this frame, or the frame
// on screen that may be drawn again, can still name it: it is destroyed
// once the frame on screen no longer does.
void Retire(SDL_Texture* tex);
// Starts a renderer's first frame: nothing gathered, nothing on screen.
void StartFrames(bool copyImages);
// Forgets the textures and the batch, when the renderer goes.
void StopFrames();
// Whether repeated frames are dropped, and whether the next must be shown.
extern bool RepeatsSkipped;
extern bool MustShow;
// Ends the batch being gathered: it becomes a command of the frame.
void CloseBatch();
// Everything drawn so far goes to SDL now (see render2d_batch.cpp).
void FlushBatch();
// What is drawn and not yet sent goes to SDL, before pixels are read.
void FlushPending();
// The frame is complete: to be presented, the frame on screen again and
// dropped, or shown in part already.
render2d::Finish CompleteFrame();
// Whether a draw now could not change a pixel and may be left out.
bool Invisible();
// Queues one quad: the rectangle (ox, oy, w, h) around the pivot (x, y),
// scaled and turned about the pivot, with texture coordinates u0..u1, v0..v1.
// asTriangles: to SDL as triangles on every renderer, never as a turned copy
// (see Attach). Glyphs go so, one call per atlas for a whole frame's text: a
// copy per glyph turns each through a scratch picture of its own on SDL's
// software renderer, twice as slow for the pause menu's thousands of turned
// glyphs, and no faster on OpenGL ES 2. So do the pieces of a big turned
// picture (DrawImage).
void Quad(SDL_Texture* tex, float x, float y, float ox, float oy, float w, float h, float u0, float v0, float u1,
          float v1, bool asTriangles = false);
// Whether any corner box of the turned rectangle can touch the virtual
// screen.
bool PieceOnScreen(float x, float y, float ox, float oy, float w, float h);

}  // namespace r2d
