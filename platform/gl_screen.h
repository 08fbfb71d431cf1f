#pragma once

#include <cstdint>

struct SDL_Surface;

namespace platform {

// A rectangle in the window's drawable, in pixels from the bottom-left corner (GL's convention).
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The largest rectangle of the picture's aspect that fits the drawable, centred in it.
ScreenRect FitKeepingAspect(int picture_width, int picture_height, int drawable_width,
                            int drawable_height);

// What the window draws with GL itself: the loading screen picture, and the scaling of the game's
// frames when the window covers a screen of another size. Needs the window's GL context current
// while it exists. Every draw leaves the GL state the 3D device relies on as it found it.
class GlScreen {
 public:
  GlScreen();
  ~GlScreen();
  GlScreen(const GlScreen&) = delete;
  GlScreen& operator=(const GlScreen&) = delete;

  // Draws an RGBA32 picture (rows top-down) over `place`, the rest of the drawable black.
  void DrawPicture(SDL_Surface* picture, ScreenRect place, int drawable_width, int drawable_height);

  // From now on the 3D device draws into an offscreen frame of width x height, which
  // ShowScaledFrame puts on the screen. With `keep_frame` it starts as the drawable's bottom-left
  // width x height (the frame drawn there so far). Throws when no such frame can be made.
  void RenderOffscreen(int width, int height, bool keep_frame = false);

  // From now on the 3D device draws into the drawable again; the offscreen frame is freed.
  void RenderDirect();

  // Copies the offscreen frame to the drawable, scaled into `place` with black around it.
  void ShowScaledFrame(ScreenRect place, int drawable_width, int drawable_height);

  bool Offscreen() const { return framebuffer_ != 0; }

 private:
  uint32_t program_ = 0;
  uint32_t vertex_array_ = 0;
  uint32_t vertex_buffer_ = 0;
  uint32_t texture_ = 0;
  uint32_t framebuffer_ = 0;
  uint32_t color_buffer_ = 0;
  uint32_t depth_buffer_ = 0;
  int offscreen_width_ = 0;
  int offscreen_height_ = 0;
};

}  // namespace platform
