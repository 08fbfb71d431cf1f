#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/gl_screen.h"
#include "platform/loading_screen_picture.h"
#include "platform/platform.h"

struct SDL_Window;

namespace platform {

class EndSignals;

// The game window on SDL2 with an OpenGL 3.3 core context. Created hidden, borderless and 640 x
// 480 with an invisible pointer and the program's icon; shows the loading screen until the first
// frame is presented.
class SdlWindow : public Window {
 public:
  // Loads the loading pictures and icons from `program_directory`. Throws when SDL's video or the
  // window cannot be started.
  explicit SdlWindow(const std::filesystem::path& program_directory);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void SetBordered(const std::string& caption) override;
  void SetClientSize(int32_t width, int32_t height) override;
  void SetDisplayMode(int32_t width, int32_t height, int32_t bits_per_pixel) override;
  void Show() override;
  std::string GetCaption() override;
  void SetCaption(const std::string& caption) override;
  const LoadingScreen& Loading() override { return loading_; }
  void SetBarWidth(int32_t width) override;
  void SetBarVisible(bool visible) override;
  void SetStatusText(const std::string& text) override;
  void SetStatusVisible(bool visible) override;
  bool DoEvents() override;
  void Present() override;
  unsigned long NativeId() override;
  void Unload() override;

  // Makes the window's GL context current, creating it on first use. Throws with the cause when
  // OpenGL 3.3 is not available.
  void MakeGlCurrent();

  // From now on DoEvents reports a close request once SIGINT or SIGTERM has arrived.
  void WatchEndSignals(EndSignals& signals) { end_signals_ = &signals; }

  // Size of the client area in pixels as the game sees it (the configured size).
  int ClientWidth() const { return client_width_; }
  int ClientHeight() const { return client_height_; }

 private:
  void DrawLoadingScreen();
  void DrawableSize(int& width, int& height);
  bool FitsDrawable(int width, int height) const;
  // Draws the frames offscreen when the drawable is not the configured size (a full screen of
  // another size, a mode the server only pretends to set, a window the compositor resized), so
  // they are scaled to it; back to the drawable itself once the sizes agree again (in Present).
  void FollowDrawableSize();
  // `keep_frame`: the frame already drawn into the drawable's corner becomes the offscreen one.
  void StartOffscreen(bool keep_frame);

  SDL_Window* window_ = nullptr;
  EndSignals* end_signals_ = nullptr;
  void* gl_context_ = nullptr;
  std::string gl_failure_;
  std::unique_ptr<GlScreen> screen_;
  LoadingArt art_;
  LoadingScreen loading_;
  bool loading_dirty_ = true;
  bool loading_done_ = false;  // the game has presented a frame
  bool shown_ = false;
  bool offscreen_failed_ = false;  // no offscreen frame could be made: no scaling
  bool unloaded_ = false;
  int client_width_ = 640;
  int client_height_ = 480;
};

}  // namespace platform
