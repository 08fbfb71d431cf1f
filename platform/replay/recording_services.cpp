/*
 * Stands between the game and its real inputs, handing the recorder what a playback needs to
 * repeat them: changed keys, seeds and filtered answers.
 */
#include "platform/replay/recording_services.h"

#include <chrono>

#include "platform/replay/game_keys.h"

namespace replay {

void RecordingKeyboard::GetDeviceState(platform::KeyState& keys) {
  inner_.GetDeviceState(keys);
  // Counted before recording, so the first read is 1; nothing is recorded until a game key goes
  // down.
  ++reads_;
  const std::uint16_t held = HeldGameKeys(keys);
  FillKeyState(held, keys);
  if (held != held_) {
    recorder_.Keys(reads_, held);
    held_ = held;
  }
}

std::uint32_t RecordingRandom::TimeOfDaySeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(now).count());
  // Folds the high half into the low one, so the seed also depends on bits the cast drops.
  return static_cast<std::uint32_t>(micros ^ (micros >> 32));
}

void RecordingRandom::Randomize() {
  const std::uint32_t seed = seed_source_();
  generator_.Seed(seed);
  recorder_.Seed(seed);
}

std::string RecordingDialogs::InputBox(const std::string& prompt, const std::string& title) {
  std::string answer = inner_.InputBox(prompt, title);
  recorder_.Answer(keep_(answer));
  // The game stood still while the prompt was open; keep the answer at once.
  recorder_.Flush();
  return answer;
}

}  // namespace replay
