/*
 * Keeps one key bitmap up to date from single events and whole server reads, with a second bitmap
 * of presses that Read adds and then clears.
 */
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
    // Replayed in order, so the last event of a key wins. The period keeps counting from the
    // request, not from its answer.
    for (const auto& [code, pressed] : since_request_) Set(keymap_, code, pressed);
  } else {
    last_reread_ = now;
  }
  requested_ = false;
  reread_due_ = false;
  since_request_.clear();
}

void X11KeyMirror::Apply(int code, bool pressed) {
  Set(keymap_, code, pressed);
  // A release leaves this bit set; only Read clears it.
  if (pressed) Set(pressed_since_read_, code, true);
  if (requested_) since_request_.emplace_back(code, pressed);
}

XKeymap X11KeyMirror::Read() {
  XKeymap keys = keymap_;
  for (std::size_t i = 0; i < keys.size(); ++i)
    keys[i] = static_cast<char>(keys[i] | pressed_since_read_[i]);
  pressed_since_read_ = {};
  return keys;
}

void X11KeyMirror::Set(XKeymap& keymap, int code, bool pressed) {
  if (code < 0 || code >= static_cast<int>(keymap.size() * 8)) return;
  // Code 38 is bit 6 of byte 4, mask 0x40.
  const auto bit = static_cast<unsigned char>(1u << (code % 8));
  auto& byte = reinterpret_cast<unsigned char&>(keymap[static_cast<std::size_t>(code / 8)]);
  byte = static_cast<unsigned char>(pressed ? byte | bit : byte & ~bit);
}

}  // namespace platform
