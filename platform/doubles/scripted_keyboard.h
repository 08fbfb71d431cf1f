#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>

#include "platform/platform.h"

namespace platform {

// Key states with the given scan codes held.
KeyState KeysHeld(std::initializer_list<int> scan_codes);

// A keyboard that returns scripted key states: one queued state per read, then `Hold()` for every
// read after the queue is empty.
class ScriptedKeyboard : public Keyboard {
 public:
  void Acquire() override;
  void GetDeviceState(KeyState& keys) override;

  // Queues the state of one read.
  void Queue(const KeyState& keys) { queue_.push_back(keys); }
  void QueueIdle(int reads);
  // The state read once the queue is empty (no key by default).
  void SetHold(const KeyState& keys) { hold_ = keys; }
  // Makes the next reads (and Acquire) throw while `failing` is true.
  void SetFailing(bool failing) { failing_ = failing; }
  // Called at every read, before the state is given (e.g. to script keys from the game's state).
  void OnRead(std::function<void()> hook) { hook_ = std::move(hook); }

  bool Acquired() const { return acquired_; }
  int64_t Reads() const { return reads_; }
  size_t Queued() const { return queue_.size(); }

 private:
  std::deque<KeyState> queue_;
  KeyState hold_{};
  bool acquired_ = false;
  bool failing_ = false;
  int64_t reads_ = 0;
  std::function<void()> hook_;
};

}  // namespace platform
