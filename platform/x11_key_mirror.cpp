#include "platform/x11_key_mirror.h"

namespace platform {

void X11KeyMirror::Requested(Clock::time_point now) {
  requested_ = true;
  reread_due_ = false;
  last_reread_ = now;
  since_request_.clear();
}

void X11KeyMirror::Reread(const XKeymap& server, Clock::time_point now) {
  keymap_ = server;
  if (requested_) {
    for (const auto& [code, pressed] : since_request_) Set(code, pressed);
  } else {
    last_reread_ = now;
  }
  requested_ = false;
  reread_due_ = false;
  since_request_.clear();
}

void X11KeyMirror::Apply(int code, bool pressed) {
  Set(code, pressed);
  if (requested_) since_request_.emplace_back(code, pressed);
}

void X11KeyMirror::Set(int code, bool pressed) {
  if (code < 0 || code >= static_cast<int>(keymap_.size() * 8)) return;
  const auto bit = static_cast<unsigned char>(1u << (code % 8));
  auto& byte = reinterpret_cast<unsigned char&>(keymap_[static_cast<std::size_t>(code / 8)]);
  byte = static_cast<unsigned char>(pressed ? byte | bit : byte & ~bit);
}

}  // namespace platform
