#include "platform/sdl_window.h"

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dialogs/end_signals.h"
#include "platform/x11_error_filter.h"
#include "platform/x11_window_hints.h"
#include "platform/xwayland_check.h"

namespace platform {
namespace {

constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 480;
// Larger windows exceed what GL textures and X windows are sure to hold.
constexpr int32_t kLargestSide = 16384;

// The settings file may ask for any size; say clearly when it cannot be shown.
void CheckSize(int32_t width, int32_t height) {
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
    throw std::invalid_argument("The window size " + std::to_string(width) + "x" +
                                std::to_string(height) +
                                " set in pondix.cfg cannot be shown (each side 1 to " +
                                std::to_string(kLargestSide) + " pixels)");
  }
}

SurfacePtr LoadIcon(const std::filesystem::path& file) {
  return SurfacePtr(SDL_LoadBMP(file.c_str()));
}

}  // namespace

SdlWindow::SdlWindow(const std::filesystem::path& program_directory) {
  // A full-screen game window must not minimise itself when a dialog takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SIGINT and SIGTERM are the program's own (EndSignals), read also while a dialog is open.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("window: cannot start the video system: ") +
                             SDL_GetError());
  }
  // After SDL's own handler, so SDL's stays behind ours for every other error.
  IgnoreForeignWindowErrors();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow("Pondix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDesignWidth,
                             kDesignHeight,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (window_ == nullptr) {
    const std::string cause = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("window: cannot create the game window: " + cause);
  }
  SDL_ShowCursor(SDL_DISABLE);

  SurfacePtr icon32 = LoadIcon(program_directory / "icon32.bmp");
  SurfacePtr icon16 = LoadIcon(program_directory / "icon16.bmp");
  SetWindowIcons(window_, {icon16.get(), icon32.get()});

  art_ = LoadingArt::Load(program_directory);
}

SdlWindow::~SdlWindow() {
  if (gl_context_ != nullptr) {
    SDL_GL_MakeCurrent(window_, gl_context_);
    screen_.reset();
    SDL_GL_DeleteContext(gl_context_);
  }
  art_ = LoadingArt{};
  SDL_DestroyWindow(window_);
  // SDL's video system stays up until the process ends: shutting it down unloads the D-Bus
  // library SDL opened, which hides that library's own leftovers from leak checkers.
}

void SdlWindow::SetBordered(const std::string& caption) {
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowTitle(window_, caption.c_str());
  // After SDL's own border request, which would offer every button.
  SetFixedTitleBarHints(window_);
}

void SdlWindow::SetClientSize(int32_t width, int32_t height) {
  CheckSize(width, height);
  client_width_ = width;
  client_height_ = height;
  SDL_SetWindowSize(window_, width, height);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  loading_dirty_ = true;
}

void SdlWindow::SetDisplayMode(int32_t width, int32_t height, int32_t bits_per_pixel) {
  CheckSize(width, height);
  client_width_ = width;
  client_height_ = height;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));

  // Prefer the mode of the asked size and depth, then any depth of that size.
  SDL_DisplayMode chosen{};
  bool found = false;
  const int modes = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < modes; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
    if (mode.w != width || mode.h != height) continue;
    const bool same_depth = static_cast<int>(SDL_BITSPERPIXEL(mode.format)) == bits_per_pixel;
    if (!found || same_depth) chosen = mode;
    found = true;
    if (same_depth) break;
  }

  // Xwayland lists modes but only pretends to switch to them, and a compositor honouring that
  // (GNOME's) stretches the window over the output out of its shape: there the game never asks
  // for a mode and scales its frames itself.
  if (found && !OnXwayland(window_)) {
    SDL_SetWindowSize(window_, width, height);
    if (SDL_SetWindowDisplayMode(window_, &chosen) == 0 &&
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0) {
      // A server that gives the window the whole screen instead of the mode: the frames are then
      // scaled to the drawable like those of a missing mode.
      FollowDrawableSize();
      loading_dirty_ = true;
      return;
    }
  }

  // The display has no such mode (or only pretends to): cover the screen with the borderless window
  // (the window manager is asked to treat it as full screen) and scale the picture to it.
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(display, &bounds) != 0) {
    throw std::runtime_error(std::string("window: cannot read the display size: ") +
                             SDL_GetError());
  }
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SetFullScreenStateHint(window_);
  FollowDrawableSize();
  loading_dirty_ = true;
}

void SdlWindow::Show() {
  if (unloaded_) return;
  SDL_ShowWindow(window_);
  shown_ = true;
  loading_dirty_ = true;
  if (!loading_done_) DrawLoadingScreen();
}

std::string SdlWindow::GetCaption() {
  return SDL_GetWindowTitle(window_);
}

void SdlWindow::SetCaption(const std::string& caption) {
  SDL_SetWindowTitle(window_, caption.c_str());
}

void SdlWindow::SetBarWidth(int32_t width) {
  if (loading_.BarWidth == width) return;
  loading_.BarWidth = width;
  loading_dirty_ = true;
}

void SdlWindow::SetBarVisible(bool visible) {
  if (loading_.BarVisible == visible) return;
  loading_.BarVisible = visible;
  loading_dirty_ = true;
}

void SdlWindow::SetStatusText(const std::string& text) {
  if (loading_.StatusText == text) return;
  loading_.StatusText = text;
  loading_dirty_ = true;
}

void SdlWindow::SetStatusVisible(bool visible) {
  if (loading_.StatusVisible == visible) return;
  loading_.StatusVisible = visible;
  loading_dirty_ = true;
}

bool SdlWindow::DoEvents() {
  bool close_requested = false;
  bool size_changed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      close_requested = true;
    } else if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          close_requested = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          loading_dirty_ = true;
          size_changed = true;
          break;
        default:
          break;
      }
    }
  }
  if (end_signals_ != nullptr && end_signals_->Requested()) close_requested = true;
  // Before the next frame is drawn, so it goes where the new size needs it.
  if (size_changed && !unloaded_) FollowDrawableSize();
  if (shown_ && !loading_done_ && loading_dirty_ && !unloaded_) DrawLoadingScreen();
  return close_requested;
}

void SdlWindow::Present() {
  if (unloaded_ || gl_context_ == nullptr) return;
  loading_done_ = true;
  int width = 0;
  int height = 0;
  DrawableSize(width, height);
  // A frame drawn straight into a drawable that has changed size since lies in its corner: the
  // offscreen frame takes it over and shows it scaled.
  if (!FitsDrawable(width, height)) StartOffscreen(true);
  if (screen_->Offscreen()) {
    screen_->ShowScaledFrame(FitKeepingAspect(client_width_, client_height_, width, height), width,
                             height);
  }
  SDL_GL_SwapWindow(window_);
  if (screen_->Offscreen() && FitsDrawable(width, height)) screen_->RenderDirect();
}

unsigned long SdlWindow::NativeId() {
  return X11WindowId(window_);
}

void SdlWindow::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  // The dialogs' toolkit may have put its own error handler in front since start-up; leaving
  // full screen and hiding make the window manager drop its frame while SDL still asks about it.
  IgnoreForeignWindowErrors();
  // Leaving full screen gives the display back its former mode.
  SDL_SetWindowFullscreen(window_, 0);
  SDL_HideWindow(window_);
  SDL_PumpEvents();
}

void SdlWindow::MakeGlCurrent() {
  if (gl_context_ != nullptr) {
    if (SDL_GL_MakeCurrent(window_, gl_context_) != 0) {
      throw std::runtime_error(std::string("window: cannot use the GL context: ") + SDL_GetError());
    }
    return;
  }
  if (!gl_failure_.empty()) throw std::runtime_error(gl_failure_);
  gl_context_ = SDL_GL_CreateContext(window_);
  if (gl_context_ == nullptr) {
    gl_failure_ = std::string("no OpenGL 3.3 core context for the game window: ") + SDL_GetError();
    throw std::runtime_error(gl_failure_);
  }
  // Frames are paced by the game; waiting for the display's refresh would only add to it.
  SDL_GL_SetSwapInterval(0);
  try {
    screen_ = std::make_unique<GlScreen>();
    FollowDrawableSize();
  } catch (const std::exception& e) {
    gl_failure_ = e.what();
    screen_.reset();
    SDL_GL_DeleteContext(gl_context_);
    gl_context_ = nullptr;
    throw;
  }
}

void SdlWindow::DrawLoadingScreen() {
  try {
    MakeGlCurrent();
  } catch (const std::exception&) {
    return;  // without GL the loading screen stays black; the 3D device reports why
  }
  SurfacePtr picture = ComposeLoadingScreen(art_, loading_, client_width_, client_height_);
  int width = 0;
  int height = 0;
  DrawableSize(width, height);
  const ScreenRect place = FitsDrawable(width, height)
                               ? ScreenRect{0, 0, client_width_, client_height_}
                               : FitKeepingAspect(client_width_, client_height_, width, height);
  screen_->DrawPicture(picture.get(), place, width, height);
  SDL_GL_SwapWindow(window_);
  loading_dirty_ = false;
}

void SdlWindow::DrawableSize(int& width, int& height) {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

bool SdlWindow::FitsDrawable(int width, int height) const {
  return width == client_width_ && height == client_height_;
}

void SdlWindow::FollowDrawableSize() {
  if (!screen_) return;
  int width = 0;
  int height = 0;
  DrawableSize(width, height);
  if (!FitsDrawable(width, height)) StartOffscreen(false);
}

void SdlWindow::StartOffscreen(bool keep_frame) {
  if (screen_->Offscreen() || offscreen_failed_) return;
  try {
    screen_->RenderOffscreen(client_width_, client_height_, keep_frame);
  } catch (const std::runtime_error&) {
    offscreen_failed_ = true;  // the frames stay unscaled in the drawable's corner
  }
}

}  // namespace platform
