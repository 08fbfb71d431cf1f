#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// A window that records what the game does to it. Its `Changes()` log holds one line per change,
// in order: "border Pondix", "size 640x480", "display 800x600x16", "show", "caption ...",
// "bar 50", "bar hidden", "status Loading Direct3D", "status hidden", "unload".
class WindowDouble : public Window {
 public:
  void SetBordered(const std::string& caption) override;
  void SetClientSize(int32_t width, int32_t height) override;
  void SetDisplayMode(int32_t width, int32_t height, int32_t bits_per_pixel) override;
  void Show() override;
  std::string GetCaption() override { return caption_; }
  void SetCaption(const std::string& caption) override;
  const LoadingScreen& Loading() override { return loading_; }
  void SetBarWidth(int32_t width) override;
  void SetBarVisible(bool visible) override;
  void SetStatusText(const std::string& text) override;
  void SetStatusVisible(bool visible) override;
  bool DoEvents() override;
  void Present() override {
    ++presents_;
    if (on_present_) on_present_();
  }
  unsigned long NativeId() override { return 0; }
  void Unload() override;

  // Runs `hook` after every frame presented from now on (an empty hook: nothing). Lets a test look
  // at the scene frame by frame inside the game's own frame loops.
  void OnPresent(std::function<void()> hook) { on_present_ = std::move(hook); }

  // The system asks the window to close at the n-th call of DoEvents from now (1 = the next).
  void CloseAtEvents(int64_t n) { close_at_ = events_ + n; }
  // The system asks the window to close at the first DoEvents after n more frames are presented.
  void CloseAfterPresents(int64_t n) { close_after_presents_ = presents_ + n; }

  const std::vector<std::string>& Changes() const { return changes_; }
  // Only the captions set, in order.
  const std::vector<std::string>& Captions() const { return captions_; }
  bool Shown() const { return shown_; }
  bool Unloaded() const { return unloaded_; }
  int64_t Events() const { return events_; }
  int64_t Presents() const { return presents_; }
  int32_t ClientWidth() const { return width_; }
  int32_t ClientHeight() const { return height_; }

 private:
  std::string caption_ = "Pondix";
  LoadingScreen loading_;
  std::vector<std::string> changes_;
  std::vector<std::string> captions_;
  bool shown_ = false;
  bool unloaded_ = false;
  int64_t events_ = 0;
  int64_t close_at_ = -1;
  int64_t presents_ = 0;
  int64_t close_after_presents_ = -1;
  std::function<void()> on_present_;
  int32_t width_ = 640;
  int32_t height_ = 480;
};

}  // namespace platform
