/*
 * Plays back key states from a queue; reads throw until Acquire has succeeded once.
 */
#include "platform/doubles/scripted_keyboard.h"

#include <stdexcept>

namespace platform {

KeyState KeysHeld(std::initializer_list<int> scan_codes) {
  KeyState keys{};
  for (int code : scan_codes) keys.at(static_cast<size_t>(code)) = 0x80;
  return keys;
}

void ScriptedKeyboard::Acquire() {
  if (failing_) throw std::runtime_error("keyboard double: acquire fails");
  acquired_ = true;
}

void ScriptedKeyboard::GetDeviceState(KeyState& keys) {
  if (!acquired_) throw std::runtime_error("keyboard double: not acquired");
  if (failing_) throw std::runtime_error("keyboard double: read fails");
  ++reads_;
  // The hook runs before the queue is checked, so a state it queues on an empty queue is served by
  // this same read.
  if (hook_) hook_();
  if (queue_.empty()) {
    keys = hold_;
    return;
  }
  keys = queue_.front();
  queue_.pop_front();
}

void ScriptedKeyboard::QueueIdle(int reads) {
  for (int i = 0; i < reads; ++i) queue_.push_back(KeyState{});
}

}  // namespace platform
