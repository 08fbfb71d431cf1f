#include "platform/x11_key_mirror.h"

namespace platform {

void X11KeyMirror::Reread(const XKeymap& server, Clock::time_point now) {
  keymap_ = server;
  last_reread_ = now;
  reread_due_ = false;
}

void X11KeyMirror::Apply(int code, bool pressed) {
  if (code < 0 || code >= static_cast<int>(keymap_.size() * 8)) return;
  const auto bit = static_cast<unsigned char>(1u << (code % 8));
  auto& byte = reinterpret_cast<unsigned char&>(keymap_[static_cast<std::size_t>(code / 8)]);
  byte = static_cast<unsigned char>(pressed ? byte | bit : byte & ~bit);
}

}  // namespace platform
