#pragma once
// The 2D drawing layer shared by both back ends, over an SDL renderer. The
// back end creates the renderer and attaches it; everything drawn is queued
// as textured or coloured triangles and sent to SDL in as few calls as the
// texture and blend changes allow.
#include <SDL.h>

#include <string>

namespace render2d {

// Starts drawing on a renderer. skipInvisible leaves out draws that cannot
// change a pixel (alpha 0 under alpha or additive blending); only the
// headless back end asks for it, to keep tests fast.
void Attach(SDL_Renderer* renderer, bool skipInvisible);
// Before the renderer is destroyed: frees every image and font made on it.
void Detach();
SDL_Renderer* Renderer();

// Sends what is queued and not yet sent to the renderer.
void Flush();
// Ends a frame before it is presented. A frame that repeats the one on
// screen exactly is dropped, and presenting it can be left out too; one
// that changes a small part of it may have been put on screen in that part
// already (see SetShowPart).
enum class Finish { Present, Repeat, ShownInPart };
Finish FinishFrame();
// Puts a rectangle of the back buffer, in output pixels from the top left,
// on screen and leaves the rest of the screen as it was. A back end that
// can do this hands it over after attaching: a frame that changes a small
// part of the one on screen is then drawn and shown in that part alone.
using ShowPartFn = void (*)(int x, int y, int w, int h);
void SetShowPart(ShowPartFn show);
// Whether repeated frames are dropped (true unless a benchmark says not).
void SkipRepeatedFrames(bool skip);
// The window's picture was lost or changed outside the drawing (exposed,
// resized, restored): the next frame is shown whatever it holds.
void ScreenChanged();

// Whether canvases may be made (true unless a test says otherwise).
void AllowCanvases(bool allowed);
// The renderer dropped the contents of every image drawn into.
void CanvasesLost();

// The real size of the target and the virtual size drawn in.
void OutputSize(int& w, int& h);
// Converts a virtual position to a real pixel of the target.
void VirtualToReal(float vx, float vy, int& rx, int& ry);

// Called with every text drawn but the empty one: its top-left corner, the
// width its glyphs advance and the line's height, both times the scale, and
// the rotation, in virtual units. Null stops.
using TextWatchFn = void (*)(float x, float y, float w, float h, float rotation, const std::string& text);
void WatchTexts(TextWatchFn watch);

// Back to the first state: no images, no fonts, default drawing state.
void Reset();

}  // namespace render2d
