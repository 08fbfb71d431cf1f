/*
 * Keeps the window's state in plain fields and appends each change as text to one log, so the
 * order across different setters can be checked. DoEvents turns the event and present counts into
 * a close request.
 */
#include "platform/doubles/window_double.h"

namespace platform {

void WindowDouble::SetBordered(const std::string& caption) {
  caption_ = caption;
  changes_.push_back("border " + caption);
}

void WindowDouble::SetClientSize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  changes_.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
}

// The size replaces the client size too, while the colour depth is kept only in the log line.
void WindowDouble::SetDisplayMode(int32_t width, int32_t height, int32_t bits_per_pixel) {
  width_ = width;
  height_ = height;
  changes_.push_back("display " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                     std::to_string(bits_per_pixel));
}

void WindowDouble::Show() {
  shown_ = true;
  changes_.push_back("show");
}

void WindowDouble::SetCaption(const std::string& caption) {
  caption_ = caption;
  captions_.push_back(caption);
  changes_.push_back("caption " + caption);
}

void WindowDouble::SetBarWidth(int32_t width) {
  loading_.BarWidth = width;
  changes_.push_back("bar " + std::to_string(width));
}

void WindowDouble::SetBarVisible(bool visible) {
  loading_.BarVisible = visible;
  changes_.push_back(visible ? "bar shown" : "bar hidden");
}

void WindowDouble::SetStatusText(const std::string& text) {
  loading_.StatusText = text;
  changes_.push_back("status " + text);
}

void WindowDouble::SetStatusVisible(bool visible) {
  loading_.StatusVisible = visible;
  changes_.push_back(visible ? "status shown" : "status hidden");
}

bool WindowDouble::DoEvents() {
  ++events_;
  // A negative limit means no close is scheduled. Once a limit is reached, later calls keep
  // returning true, since the counts only grow.
  if (close_after_presents_ >= 0 && presents_ >= close_after_presents_) return true;
  return close_at_ >= 0 && events_ >= close_at_;
}

// Repeated calls leave a single "unload" line in the log.
void WindowDouble::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  changes_.push_back("unload");
}

}  // namespace platform
