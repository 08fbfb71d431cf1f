/*
 * Carries the game's window calls over to the page through small JavaScript functions. Each setter
 * of the loading screen changes one field of loading_ and then sends the whole state through
 * ShowLoading, so the page need not merge partial updates. The caption and the unload are
 * remembered here so that repeats are dropped.
 */
#include "platform/web/web_window.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace platform {
namespace {

// JavaScript of the page: not C++ to format.
// clang-format off
EM_JS(void, SetPageTitle, (const char* title), { document.title = UTF8ToString(title); });

EM_JS(void, SetPageCanvasSize, (int width, int height, int fullscreen),
      { pondixPage.setCanvasSize(width, height, fullscreen); });

EM_JS(void, ShowPageGame, (), { pondixPage.showGame(); });

EM_JS(void, ShowPageLoading,
      (int bar_width, int bar_visible, const char* status, int status_visible), {
        pondixPage.loadingScreen(bar_width, bar_visible, UTF8ToString(status),
                                 status_visible);
      });

EM_JS(void, PageFramePresented, (), { pondixPage.framePresented(); });

EM_JS(void, PageUnloaded, (), { pondixPage.unloaded(); });
// clang-format on

}  // namespace

void WebWindow::SetBordered(const std::string& caption) {
  SetCaption(caption);
}

void WebWindow::SetClientSize(int32_t width, int32_t height) {
  // Sets the canvas's drawing buffer, not its CSS size. The page then gets the same numbers, with
  // 0 for a window or 1 for full screen.
  emscripten_set_canvas_element_size("#canvas", width, height);
  SetPageCanvasSize(width, height, 0);
}

void WebWindow::SetDisplayMode(int32_t width, int32_t height, int32_t) {
  emscripten_set_canvas_element_size("#canvas", width, height);
  SetPageCanvasSize(width, height, 1);
}

void WebWindow::Show() {
  ShowPageGame();
  // Sends values set before Show as well.
  ShowLoading();
}

std::string WebWindow::GetCaption() {
  return caption_;
}

void WebWindow::SetCaption(const std::string& caption) {
  // The stored caption starts empty, so setting an empty one first leaves the page's title alone.
  if (caption == caption_) return;
  caption_ = caption;
  SetPageTitle(caption.c_str());
}

void WebWindow::SetBarWidth(int32_t width) {
  loading_.BarWidth = width;
  ShowLoading();
}

void WebWindow::SetBarVisible(bool visible) {
  loading_.BarVisible = visible;
  ShowLoading();
}

void WebWindow::SetStatusText(const std::string& text) {
  loading_.StatusText = text;
  ShowLoading();
}

void WebWindow::SetStatusVisible(bool visible) {
  loading_.StatusVisible = visible;
  ShowLoading();
}

void WebWindow::Present() {
  PageFramePresented();
}

void WebWindow::Unload() {
  // The flag is never cleared: the page hears of the unload once per window object.
  if (unloaded_) return;
  unloaded_ = true;
  PageUnloaded();
}

void WebWindow::ShowLoading() {
  ShowPageLoading(loading_.BarWidth, loading_.BarVisible, loading_.StatusText.c_str(),
                  loading_.StatusVisible);
}

}  // namespace platform
