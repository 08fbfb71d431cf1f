// The real game window under an X server without a window manager (Xvfb).

// clang-format off
// GoogleTest before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <epoxy/gl.h>
#include <stdlib.h>
// clang-format on

#include "platform/sdl_window.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl_screen.h"

namespace platform {
namespace {

using Rgb = std::array<int, 3>;

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    window_ = std::make_unique<SdlWindow>(PONDIX_BIN_DIR);
  }
  void TearDown() override {
    window_.reset();
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  // Handles events for a moment, so the X server has done what was asked.
  void Settle() {
    for (int i = 0; i < 10; ++i) {
      window_->DoEvents();
      XSync(display_, False);
      SDL_Delay(10);
    }
  }

  // A pixel of the screen as the X server shows it.
  Rgb ScreenPixel(int x, int y) {
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
            static_cast<int>(pixel & 0xff)};
  }

  XWindowAttributes Attributes() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window_->NativeId(), &attributes);
    return attributes;
  }

  // The game's frame: all red.
  void PresentRedFrame() {
    window_->MakeGlCurrent();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    window_->Present();
    Settle();
  }

  // A frame of width x height as the 3D device draws one: black, with its top-left quarter red,
  // and nothing drawn outside it.
  void PresentQuarterFrame(int width, int height) {
    window_->MakeGlCurrent();
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, height / 2, width / 2, height / 2);  // GL counts rows from the bottom
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    window_->Present();
    Settle();
  }

  Display* display_ = nullptr;
  std::unique_ptr<SdlWindow> window_;
};

TEST_F(SdlWindowTest, BorderedWindowHasTheClientSizeCaptionAndNoButtons) {
  window_->SetBordered("Pondix");
  window_->SetClientSize(800, 600);
  window_->Show();
  Settle();
  const XWindowAttributes attributes = Attributes();
  EXPECT_EQ(attributes.width, 800);
  EXPECT_EQ(attributes.height, 600);
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(window_->GetCaption(), "Pondix");

  const Atom hints_atom = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display_, window_->NativeId(), hints_atom, 0, 5, False, hints_atom, &type,
                     &format, &count, &after, &data);
  ASSERT_EQ(count, 5u);
  const auto* hints = reinterpret_cast<const unsigned long*>(data);
  EXPECT_EQ(hints[0], 3u);   // functions and decorations given
  EXPECT_EQ(hints[1], 4u);   // move only: no minimise, maximise or close
  EXPECT_EQ(hints[2], 10u);  // border and title bar
  XFree(data);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

  // The icon in both sizes: width, height and the pixels of each.
  const Atom icon_atom = XInternAtom(display_, "_NET_WM_ICON", False);
  XGetWindowProperty(display_, window_->NativeId(), icon_atom, 0, 1 << 16, False, XA_CARDINAL,
                     &type, &format, &count, &after, &data);
  ASSERT_EQ(count, 2u + 16 * 16 + 2u + 32 * 32);
  const auto* icon = reinterpret_cast<const unsigned long*>(data);
  EXPECT_EQ(icon[0], 16u);
  EXPECT_EQ(icon[2 + 16 * 16], 32u);
  XFree(data);
}

TEST_F(SdlWindowTest, SizesThatCannotBeShownAreRefusedClearly) {
  for (const auto& [width, height] :
       {std::pair{0, 480}, std::pair{640, -1}, std::pair{100000, 480}}) {
    try {
      window_->SetClientSize(width, height);
      ADD_FAILURE() << width << "x" << height << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(std::to_string(width) + "x" + std::to_string(height)),
                std::string::npos)
          << e.what();
    }
    EXPECT_THROW(window_->SetDisplayMode(width, height, 16), std::invalid_argument);
  }
}

TEST_F(SdlWindowTest, LoadingScreenShowsUntilTheFirstFrame) {
  window_->SetClientSize(640, 480);
  window_->Show();
  Settle();
  const XWindowAttributes at = Attributes();
  SDL_Surface* loading = SDL_LoadBMP(PONDIX_BIN_DIR "/loading.bmp");
  ASSERT_NE(loading, nullptr);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loading, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loading);
  for (const auto& [x, y] : {std::pair{20, 20}, std::pair{320, 100}, std::pair{600, 300}}) {
    const auto* p = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 4;
    EXPECT_EQ(ScreenPixel(at.x + x, at.y + y), (Rgb{p[0], p[1], p[2]})) << x << "," << y;
  }
  SDL_FreeSurface(rgb);

  PresentRedFrame();
  EXPECT_EQ(ScreenPixel(at.x + 20, at.y + 20), (Rgb{255, 0, 0}));
  window_->SetStatusText("changed");  // no loading screen drawn any more
  Settle();
  EXPECT_EQ(ScreenPixel(at.x + 320, at.y + 460), (Rgb{255, 0, 0}));
}

// The window's drawable changes size after it was shown, by another client's doing (a compositor
// giving the window the whole screen, a server that only pretends to switch the display mode):
// the frames, still drawn at the configured size, are scaled to the drawable keeping their
// aspect; once the sizes agree again they are drawn straight into it.
TEST_F(SdlWindowTest, FramesAreScaledToADrawableOfAnotherSize) {
  window_->SetClientSize(320, 240);
  window_->Show();
  Settle();
  const ::Window id = window_->NativeId();
  const auto pixel = [&](int x, int y) {
    const XWindowAttributes at = Attributes();
    return ScreenPixel(at.x + x, at.y + y);
  };
  const Rgb red{255, 0, 0}, black{0, 0, 0};
  struct Case {
    int width, height;  // the drawable's size
    std::vector<std::pair<std::pair<int, int>, Rgb>> pixels;
  };
  const std::vector<Case> cases{
      {320, 240, {{{10, 10}, red}, {{150, 110}, red}, {{170, 130}, black}}},
      {640, 480, {{{10, 10}, red}, {{310, 230}, red}, {{330, 250}, black}, {{10, 470}, black}}},
      // Wider than 4:3: bars at the sides, the frame 640 wide in the middle.
      {960, 480, {{{170, 10}, red}, {{470, 230}, red}, {{490, 250}, black}, {{150, 10}, black}}},
      {320, 240, {{{10, 10}, red}, {{150, 110}, red}, {{170, 130}, black}}},
  };
  for (const Case& c : cases) {
    XResizeWindow(display_, id, c.width, c.height);
    XSync(display_, False);
    Settle();
    ASSERT_EQ(Attributes().width, c.width);
    PresentQuarterFrame(320, 240);
    for (const auto& [place, colour] : c.pixels) {
      EXPECT_EQ(pixel(place.first, place.second), colour)
          << c.width << "x" << c.height << " at " << place.first << "," << place.second;
    }
  }
}

// Full screen at a size the display does not offer (it offers only its own): the window covers
// the screen and the picture is scaled to fit, keeping its aspect, with black bars where the
// aspects differ, at the top and bottom of a picture wider than the screen, at the sides of a
// narrower one.
class FullScreenFit : public SdlWindowTest {
 protected:
  void ShowRedFrameFullScreen(int width, int height) {
    window_->SetClientSize(width, height);
    window_->SetDisplayMode(width, height, 16);
    window_->Show();
    Settle();
    const XWindowAttributes attributes = Attributes();
    EXPECT_EQ(attributes.width, ScreenWidth());
    EXPECT_EQ(attributes.height, ScreenHeight());
    PresentRedFrame();
  }
  int ScreenWidth() { return DisplayWidth(display_, DefaultScreen(display_)); }
  int ScreenHeight() { return DisplayHeight(display_, DefaultScreen(display_)); }
  void ExpectUnloaded() {
    window_->Unload();
    Settle();
    EXPECT_NE(Attributes().map_state, IsViewable);
  }
};

TEST_F(FullScreenFit, AWiderPictureHasBarsAtTheTopAndBottom) {
  const int screen_width = ScreenWidth();
  const int screen_height = ScreenHeight();
  ShowRedFrameFullScreen(screen_width / 2, screen_height / 4);  // twice the screen's aspect
  const ScreenRect fit =
      FitKeepingAspect(screen_width / 2, screen_height / 4, screen_width, screen_height);
  EXPECT_EQ(fit.x, 0);
  EXPECT_EQ(fit.width, screen_width);
  ASSERT_GT(fit.y, 2);
  const int top = screen_height - fit.y - fit.height;  // GL counts rows from the bottom
  EXPECT_EQ(ScreenPixel(screen_width / 2, screen_height / 2), (Rgb{255, 0, 0}));
  EXPECT_EQ(ScreenPixel(1, top + 1), (Rgb{255, 0, 0}));
  EXPECT_EQ(ScreenPixel(screen_width - 2, top + fit.height - 2), (Rgb{255, 0, 0}));
  EXPECT_EQ(ScreenPixel(screen_width / 2, top - 2), (Rgb{0, 0, 0}));
  EXPECT_EQ(ScreenPixel(screen_width / 2, top + fit.height + 1), (Rgb{0, 0, 0}));
  ExpectUnloaded();
}

TEST_F(FullScreenFit, ANarrowerPictureHasBarsAtTheSides) {
  const int screen_width = ScreenWidth();
  const int screen_height = ScreenHeight();
  ShowRedFrameFullScreen(screen_width / 4, screen_height / 2);  // half the screen's aspect
  const ScreenRect fit =
      FitKeepingAspect(screen_width / 4, screen_height / 2, screen_width, screen_height);
  EXPECT_EQ(fit.y, 0);
  EXPECT_EQ(fit.height, screen_height);
  ASSERT_GT(fit.x, 2);
  EXPECT_EQ(ScreenPixel(screen_width / 2, screen_height / 2), (Rgb{255, 0, 0}));
  EXPECT_EQ(ScreenPixel(fit.x + 1, 1), (Rgb{255, 0, 0}));
  EXPECT_EQ(ScreenPixel(fit.x + fit.width - 2, screen_height - 2), (Rgb{255, 0, 0}));
  EXPECT_EQ(ScreenPixel(fit.x - 2, screen_height / 2), (Rgb{0, 0, 0}));
  EXPECT_EQ(ScreenPixel(fit.x + fit.width + 1, screen_height / 2), (Rgb{0, 0, 0}));
  ExpectUnloaded();
}

}  // namespace
}  // namespace platform
