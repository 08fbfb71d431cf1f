#pragma once

#include <cstdint>
#include <functional>

#include "platform/platform.h"
#include "platform/replay/session_recorder.h"
#include "platform/time_random.h"

namespace replay {

// The keyboard as the game sees it, recorded: only the game's eleven keys are handed on (held
// reads 0x80), and every change of them is kept with the number of the read it happened at.
class RecordingKeyboard : public platform::Keyboard {
 public:
  RecordingKeyboard(platform::Keyboard& inner, SessionRecorder& recorder)
      : inner_(inner), recorder_(recorder) {}

  void Acquire() override { inner_.Acquire(); }
  void GetDeviceState(platform::KeyState& keys) override;

 private:
  platform::Keyboard& inner_;
  SessionRecorder& recorder_;
  std::int64_t reads_ = 0;
  std::uint16_t held_ = 0;
};

// The game's generator with every seed kept: a reseed takes its seed from `seed_source` (the time
// of day unless a test gives another), records it and seeds the generator with it.
class RecordingRandom : public platform::Random {
 public:
  using SeedSource = std::function<std::uint32_t()>;

  explicit RecordingRandom(SessionRecorder& recorder, SeedSource seed_source = TimeOfDaySeed)
      : recorder_(recorder), seed_source_(std::move(seed_source)) {}

  float Rnd() override {
    ++draws_;
    return generator_.Rnd();
  }
  void Randomize() override;
  // How many numbers the game has drawn: where the generator stands, for the checksums.
  std::uint64_t Draws() const { return draws_; }

  // A seed from the time of day, to the microsecond.
  static std::uint32_t TimeOfDaySeed();

 private:
  SessionRecorder& recorder_;
  SeedSource seed_source_;
  platform::TimeRandom generator_;
  std::uint64_t draws_ = 0;
};

// The dialogs with the cheat prompt's answers kept. The game gets the answer as typed; the
// recording keeps only what `keep` makes of it (the code the game acts on, or nothing), so that
// no text typed into the prompt for another purpose ends up in a file that is shared.
class RecordingDialogs : public platform::Dialogs {
 public:
  using AnswerFilter = std::function<std::string(const std::string&)>;

  RecordingDialogs(platform::Dialogs& inner, SessionRecorder& recorder, AnswerFilter keep)
      : inner_(inner), recorder_(recorder), keep_(std::move(keep)) {}

  void MessageBox(const std::string& text, const std::string& title,
                  platform::MessageIcon icon) override {
    inner_.MessageBox(text, title, icon);
  }
  std::string InputBox(const std::string& prompt, const std::string& title) override;

 private:
  platform::Dialogs& inner_;
  SessionRecorder& recorder_;
  AnswerFilter keep_;
};

}  // namespace replay
