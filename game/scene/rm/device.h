#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rm {

class Renderer;

// Shading quality bits as the game passes them: 137 = solid, lit, Gouraud; 136 = solid, lit, flat.
enum Quality : int {
  kShadeFlat = 0,
  kShadeGouraud = 1,
  kShadePhong = 2,  // drawn as Gouraud
  kLightOff = 0,
  kLightOn = 8,
  kFillPoints = 0,
  kFillWireframe = 64,
  kFillSolid = 128,
  kQualityGouraud = kFillSolid | kLightOn | kShadeGouraud,
  kQualityFlat = kFillSolid | kLightOn | kShadeFlat,
};

// What a device has done, for tests and tools.
struct RenderStats {
  std::uint64_t frames_rendered = 0;  // Viewport::Render calls
  std::uint64_t updates = 0;          // Update calls
  int visuals_drawn = 0;              // in the last Render: frame/mesh pairs drawn (a GL device
                                      // skips those wholly outside the view)
  int faces_drawn = 0;                // in the last Render: triangles drawn
  int draw_calls = 0;                 // in the last Render: draw calls made (a GL device)
  std::uint64_t buffer_fills = 0;     // vertex buffers (re)built from mesh geometry
  std::uint64_t texture_uploads = 0;  // textures copied to the GPU
};

// The 3D device: draws viewports into a window through the OpenGL 3.3 core context that the window
// made current, or, headless, walks the scene without drawing. Made by Direct3DRM. A GL device
// must be released while its context is still current.
class Device {
 public:
  // Shows the drawn frame in the window (swaps the buffers); called by Update.
  using Present = std::function<void()>;

  Device(std::unique_ptr<Renderer> renderer, int width, int height);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Shading, lighting and fill bits (see Quality); throws rm::Error for unknown bits.
  void SetQuality(int quality);
  int GetQuality() const { return quality_; }

  // 0: nearest texel (the default); 1: bilinear filtering. Throws rm::Error for other values.
  void SetTextureQuality(int quality);
  int GetTextureQuality() const { return texture_quality_; }

  // 1: ordered dithering of the drawn colours (smooth gradients without banding); 0: none.
  void SetDither(int on) { dither_ = on != 0; }
  int GetDither() const { return dither_ ? 1 : 0; }

  // Has the drawing asked since the last Update begin (a software renderer then shades the
  // fragments on its own threads), without waiting for it or showing it.
  void Flush();

  // Shows what the viewports drew since the last Update.
  void Update();

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  bool IsHeadless() const;
  // Whether the frames are shown at the renderer's own times, not at Update (see Renderer).
  bool ShowsOnItsOwnFrames() const;
  const RenderStats& Stats() const { return stats_; }

  // The drawn image as RGBA bytes, rows top-down, width * height * 4; read after Render and
  // before Update. Empty for a headless device.
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  friend class Viewport;
  std::unique_ptr<Renderer> renderer_;
  int width_;
  int height_;
  int quality_ = kQualityGouraud;
  int texture_quality_ = 0;
  bool dither_ = false;
  RenderStats stats_;
};

}  // namespace rm
