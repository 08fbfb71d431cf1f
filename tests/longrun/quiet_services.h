#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/doubles/nap_clock.h"
#include "platform/platform.h"

namespace longrun {

// Services for a long simulated run that keep no log: everything they remember is bounded, so
// the run's memory measures the game's and nothing else.

// Game time that moves only when the game naps: the doubles' clock, the recording check's too.
using SimulatedClock = platform::NapClock;

// Sound buffers that keep only their play state. A one-shot sound plays for a while, then stops.
class SilentSound : public platform::Sound {
 public:
  explicit SilentSound(platform::Clock& clock) : clock_(clock) {}
  std::unique_ptr<platform::SoundDevice> DirectSoundCreate() override;

 private:
  platform::Clock& clock_;
};

// Message boxes are counted; the cheat prompt is answered from a fixed rotation of codes.
class CheatDialogs : public platform::Dialogs {
 public:
  explicit CheatDialogs(std::vector<std::string> answers) : answers_(std::move(answers)) {}
  void MessageBox(const std::string& text, const std::string& title,
                  platform::MessageIcon icon) override;
  std::string InputBox(const std::string& prompt, const std::string& title) override;

  int64_t Messages() const { return messages_; }
  int64_t Prompts() const { return prompts_; }
  // Makes the next answers come from this rotation.
  void SetAnswers(std::vector<std::string> answers) { answers_ = std::move(answers); }

 private:
  std::vector<std::string> answers_;
  int64_t messages_ = 0;
  int64_t prompts_ = 0;
};

class CountingLauncher : public platform::Launcher {
 public:
  void OpenWebPage(const std::string&) override { ++opened_; }
  int64_t Opened() const { return opened_; }

 private:
  int64_t opened_ = 0;
};

class CountingRumble : public platform::Rumble {
 public:
  void Shake(int32_t) override { ++shakes_; }
  int64_t Shakes() const { return shakes_; }

 private:
  int64_t shakes_ = 0;
};

// Reproducible numbers; every reseed moves to the next seed of a fixed sequence.
class SeededRandom : public platform::Random {
 public:
  float Rnd() override;
  void Randomize() override { engine_.seed(++seed_); }

 private:
  std::uint32_t seed_ = 1;
  std::mt19937 engine_{1};
};

}  // namespace longrun
