#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "platform/replay/replay_data.h"
#include "platform/time_random.h"

namespace replay {

// Stand-ins that hand the game back what a recording kept. When the game asks for more than was
// kept (a reseed or an answer the recording never saw) the playback has left the recorded
// session: OutOfStep() turns true and the stand-in answers something harmless.

// The recorded key states, read by read.
class ReplayKeyboard : public platform::Keyboard {
 public:
  explicit ReplayKeyboard(const Replay& replay) : replay_(replay) {}
  void Acquire() override {}
  void GetDeviceState(platform::KeyState& keys) override;

 private:
  const Replay& replay_;
  std::int64_t reads_ = 0;
  std::size_t next_ = 0;
  std::uint16_t held_ = 0;
};

// The game's generator reseeded with the recorded seeds.
class ReplayRandom : public platform::Random {
 public:
  explicit ReplayRandom(const Replay& replay) : replay_(replay) {}
  float Rnd() override {
    ++draws_;
    return generator_.Rnd();
  }
  void Randomize() override;
  bool OutOfStep() const { return out_of_step_; }
  // How many numbers the game has drawn, as RecordingRandom counts them.
  std::uint64_t Draws() const { return draws_; }

 private:
  const Replay& replay_;
  std::uint64_t draws_ = 0;
  std::size_t next_ = 0;
  bool out_of_step_ = false;
  platform::TimeRandom generator_;
};

// The cheat prompt answered from the recording without opening; message boxes still show.
class ReplayDialogs : public platform::Dialogs {
 public:
  ReplayDialogs(platform::Dialogs& inner, const Replay& replay) : inner_(inner), replay_(replay) {}
  void MessageBox(const std::string& text, const std::string& title,
                  platform::MessageIcon icon) override {
    inner_.MessageBox(text, title, icon);
  }
  std::string InputBox(const std::string& prompt, const std::string& title) override;
  bool OutOfStep() const { return out_of_step_; }

 private:
  platform::Dialogs& inner_;
  const Replay& replay_;
  std::size_t next_ = 0;
  bool out_of_step_ = false;
};

// Opens nothing: a replay's "linkout" must not start a browser.
class NoLauncher : public platform::Launcher {
 public:
  void OpenWebPage(const std::string&) override {}
};

// Shakes nothing: a timed replay leaves the controllers alone.
class NoRumble : public platform::Rumble {
 public:
  void Shake(int32_t) override {}
};

// A sound device whose buffers play nothing and report themselves stopped.
class SilentSound : public platform::Sound {
 public:
  std::unique_ptr<platform::SoundDevice> DirectSoundCreate() override;
};

}  // namespace replay
