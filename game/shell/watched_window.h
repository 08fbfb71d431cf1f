#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace pondix {

// A window that notes whether the system asked it to close (its close button, or the program
// told to end): a playback ended that way did not leave its recording.
class WatchedWindow : public platform::Window {
 public:
  explicit WatchedWindow(platform::Window& inner) : inner_(inner) {}

  bool CloseAsked() const { return close_asked_; }

  void SetBordered(const std::string& caption) override { inner_.SetBordered(caption); }
  void SetClientSize(int32_t width, int32_t height) override {
    inner_.SetClientSize(width, height);
  }
  void SetDisplayMode(int32_t width, int32_t height, int32_t bits) override {
    inner_.SetDisplayMode(width, height, bits);
  }
  void Show() override { inner_.Show(); }
  std::string GetCaption() override { return inner_.GetCaption(); }
  void SetCaption(const std::string& caption) override { inner_.SetCaption(caption); }
  const platform::LoadingScreen& Loading() override { return inner_.Loading(); }
  void SetBarWidth(int32_t width) override { inner_.SetBarWidth(width); }
  void SetBarVisible(bool visible) override { inner_.SetBarVisible(visible); }
  void SetStatusText(const std::string& text) override { inner_.SetStatusText(text); }
  void SetStatusVisible(bool visible) override { inner_.SetStatusVisible(visible); }
  bool DoEvents() override {
    const bool close = inner_.DoEvents();
    close_asked_ = close_asked_ || close;
    return close;
  }
  void Present() override { inner_.Present(); }
  unsigned long NativeId() override { return inner_.NativeId(); }
  void Unload() override { inner_.Unload(); }

 private:
  platform::Window& inner_;
  bool close_asked_ = false;
};

}  // namespace pondix
