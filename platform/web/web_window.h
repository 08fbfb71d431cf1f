#pragma once

#include <string>

#include "platform/platform.h"

namespace platform {

// The game window on the page: the canvas (#canvas) is its client area, the page's title its
// caption, and the page draws the loading screen (picture, bar and status line) over the canvas
// until the first frame is shown. Full screen is the browser's: it starts at the player's next key
// press or click on the page (browsers allow it only then), and the browser's own Escape leaves it.
class WebWindow : public Window {
 public:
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
  // The page is closed by the browser, never by the game's window: there is nothing to handle.
  bool DoEvents() override { return false; }
  // Counts the frame for the page; the first one takes the loading screen away.
  void Present() override;
  unsigned long NativeId() override { return 0; }
  void Unload() override;

 private:
  void ShowLoading();

  LoadingScreen loading_;
  std::string caption_;
  bool unloaded_ = false;
};

}  // namespace platform
