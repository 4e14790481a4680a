#pragma once
// The display: a window or full screen on a chosen back end, a virtual
// resolution that all drawing and the pointer use, the back buffer, and the
// 2D drawing layer over it (images cut into frames, fonts, filled rectangles)
// with a current colour, alpha, blend mode, scale and rotation.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Handles of loaded images and fonts; 0 is the empty handle, which draws
// nothing.
using ImageId = int;
using FontId = int;

void SetWindowTitle(const std::string& title);
void ShowPointer(bool shown);

// Display modes the machine offers, in its order (0 .. count - 1).
int DisplayModeCount();
// False for an index out of range.
bool DisplayModeAt(int index, int& width, int& height, int& depth, int& hz);
// Whether a full-screen mode of this size and depth exists at any refresh.
bool FullscreenModeExists(int width, int height, int depth);

// Opens the display. depth 0 means a window. backend: 0 "opengl",
// 1 "opengles2", 2 "software"; a back end that is missing falls back to the
// next one that works. False when no display could be opened at all.
bool OpenDisplay(int width, int height, int depth, int hz, int backend);
void CloseDisplay();
bool DisplayOpen();
// The renderer actually in use ("" when no display is open) and, after a
// failed OpenDisplay, why it failed.
std::string RendererName();
std::string DisplayError();

// All drawing and pointer positions are in these units from now on; the
// real display is stretched to them, each axis on its own.
void SetVirtualResolution(int width, int height);
int VirtualWidth();
int VirtualHeight();

void Cls();
// Shows the back buffer. sync: wait for the vertical blank.
void Flip(bool sync);
// Hands everything drawn so far to the renderer without waiting for it, so
// the drawing goes on while the caller waits for the frame's time.
void FlushDrawing();
// Starts the next frame with the picture shown last, so that what is drawn
// now lands over it as if nothing had been presented in between.
void RepeatShownFrame();

// Drawing state. Colours are 0..255, alpha 0..1, rotation in degrees
// (positive turns clockwise on screen), scale a factor per axis.
enum BlendMode { BlendSolid = 1, BlendMask = 2, BlendAlpha = 3, BlendLight = 4, BlendShade = 5 };
void SetColour(int r, int g, int b);
void GetColour(int& r, int& g, int& b);
void SetAlpha(float alpha);
float GetAlpha();
void SetBlend(int mode);
int GetBlend();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetRotation(float degrees);
float GetRotation();

// A filled rectangle with its top-left corner at x, y; scaled and turned
// about that corner.
void DrawRect(float x, float y, float w, float h);

// Images. Flags for loading: masked makes black transparent, filtered
// smooths when scaled (crisp otherwise).
constexpr int ImageMasked = 1;
constexpr int ImageFiltered = 2;
// Images loaded from now on have their handle at the centre of each frame
// (true) or at the top-left corner (false, the start value).
void SetAutoMidHandle(bool centred);
// One frame, the whole picture; 0 when the file is missing or unreadable.
ImageId LoadImage(const std::string& path, int flags);
// count frames of frameW by frameH, read left to right, top to bottom,
// starting at frame first of the sheet; 0 when the file is missing or
// unreadable, or the picture is smaller than one frame.
ImageId LoadAnimImage(const std::string& path, int frameW, int frameH, int first, int count, int flags);
void FreeImage(ImageId image);
// Draws one frame with its handle at x, y; nothing for an empty handle or a
// frame out of range.
void DrawImage(ImageId image, float x, float y, int frame);
int ImageWidth(ImageId image);
int ImageHeight(ImageId image);
int ImageFrames(ImageId image);

// Canvases: images drawn into like the screen, for pictures that are costly
// to draw and seldom change. A canvas has the back buffer's real pixels and
// the virtual size as its one frame, handle at the top-left corner; drawn at
// 0, 0 with scale 1 it covers the screen pixel for pixel. 0 when the
// renderer cannot draw into images.
ImageId CreateCanvas();
// Whether the canvas still holds what was drawn into it: false for a handle
// that is not a canvas, after the display changed size, or when the
// renderer lost its contents.
bool CanvasKept(ImageId canvas);
// Draws from now on into the canvas, emptied to clear; false when it cannot.
bool BeginCanvas(ImageId canvas);
// Back to drawing on the back buffer.
void EndCanvas();

// Fonts: TrueType at a pixel size, anti-aliased. 0 when the file is missing
// or not a font. Font 0 is the platform's default font.
FontId LoadFont(const std::string& path, int pixelSize);
void FreeFont(FontId font);
void SetFont(FontId font);
FontId GetFont();
// Width of a text (sum of advances) and height of the current font; both
// ignore the scale.
int TextWidth(const std::string& text);
int FontHeight();
// Draws a text with its top-left corner at x, y; scaled and turned about
// that corner. Bytes are Latin-1 characters.
void DrawText(float x, float y, const std::string& text);

// The back buffer: its size in real pixels, its pixels as 0xAARRGGBB row
// after row (empty when no display is open), and as a new image.
int BackBufferWidth();
int BackBufferHeight();
std::vector<std::uint32_t> ReadBackBuffer();
ImageId GrabBackBuffer();
// A one-frame, smoothed, opaque picture of 0x??RRGGBB pixels (as the back
// buffer gives them); 0 when the size does not match or no display is open.
ImageId ImageFromPixels(const std::vector<std::uint32_t>& pixels, int width, int height);
// Writes 0xAARRGGBB pixels as an RGB PNG file at compression level 9.
bool SavePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height);

}  // namespace plat
