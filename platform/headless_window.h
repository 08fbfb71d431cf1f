#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform {

// A window that is not shown anywhere: it keeps only its caption and loading screen, so nothing it
// holds grows however long a run lasts (checking a recording, benchmarks, long runs). Pending
// events: none, unless a subclass says otherwise.
class HeadlessWindow : public Window {
 public:
  void SetBordered(const std::string&) override {}
  void SetClientSize(int32_t, int32_t) override {}
  void SetDisplayMode(int32_t, int32_t, int32_t) override {}
  void Show() override {}
  std::string GetCaption() override { return caption_; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  const LoadingScreen& Loading() override { return loading_; }
  void SetBarWidth(int32_t width) override { loading_.BarWidth = width; }
  void SetBarVisible(bool visible) override { loading_.BarVisible = visible; }
  void SetStatusText(const std::string& text) override { loading_.StatusText = text; }
  void SetStatusVisible(bool visible) override { loading_.StatusVisible = visible; }
  bool DoEvents() override { return false; }
  void Present() override {}
  unsigned long NativeId() override { return 0; }
  void Unload() override {}

 private:
  std::string caption_ = "Pondix";
  LoadingScreen loading_;
};

}  // namespace platform
