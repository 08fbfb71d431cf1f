/*
 * Sound, dialogs and random numbers for a long run, with no audio and no windows. The clock passes
 * by reference from sound to device to buffer, so it must outlive all three. No timer ends a
 * sound: a buffer compares the clock with its start when asked for its status.
 */
#include "quiet_services.h"

namespace longrun {
namespace {

// A one-shot sound lasts this long; the game's effects are all shorter than a second or two.
constexpr int32_t kOneShotMilliseconds = 1500;

class SilentBuffer : public platform::SoundBuffer {
 public:
  explicit SilentBuffer(platform::Clock& clock) : clock_(clock) {}

  void Play(int32_t flags) override {
    looping_ = (flags & platform::kPlayLooping) != 0;
    // Playing a sound still marked as playing keeps its first start: begun at 1000 and played
    // again at 2000, it ends after 2500.
    if (!playing_) started_ = clock_.TickCount();
    playing_ = true;
  }
  void Stop() override { playing_ = false; }
  void SetCurrentPosition(int32_t bytes) override { position_ = bytes; }
  int32_t GetCurrentPosition() override { return position_; }
  int32_t GetStatus() override {
    // Exactly 1500 ms still counts as playing; a looping sound skips this test and runs until
    // stopped.
    if (playing_ && !looping_ && clock_.TickCount() - started_ > kOneShotMilliseconds) {
      playing_ = false;
      position_ = 0;
    }
    if (!playing_) return 0;
    return platform::kStatusPlaying | (looping_ ? platform::kStatusLooping : 0);
  }
  void SetVolume(int32_t hundredths_db) override { volume_ = hundredths_db; }
  int32_t GetVolume() override { return volume_; }
  int32_t Size() override { return 44100; }

 private:
  platform::Clock& clock_;
  bool playing_ = false;
  bool looping_ = false;
  int32_t started_ = 0;
  int32_t position_ = 0;
  int32_t volume_ = 0;
};

class SilentDevice : public platform::SoundDevice {
 public:
  explicit SilentDevice(platform::Clock& clock) : clock_(clock) {}
  // The file name is ignored, so no sound file is opened.
  std::unique_ptr<platform::SoundBuffer> CreateSoundBufferFromFile(const std::string&) override {
    return std::make_unique<SilentBuffer>(clock_);
  }

 private:
  platform::Clock& clock_;
};

}  // namespace

std::unique_ptr<platform::SoundDevice> SilentSound::DirectSoundCreate() {
  return std::make_unique<SilentDevice>(clock_);
}

void CheatDialogs::MessageBox(const std::string&, const std::string&, platform::MessageIcon) {
  ++messages_;
}

std::string CheatDialogs::InputBox(const std::string&, const std::string&) {
  ++prompts_;
  // Without this an empty list would mean a modulo by zero.
  if (answers_.empty()) return {};
  // The count is already raised, hence the minus 1: with three answers, prompt 4 gives index 0.
  // New answers do not reset the count.
  return answers_[static_cast<size_t>(prompts_ - 1) % answers_.size()];
}

float SeededRandom::Rnd() {
  // 24 random bits: exactly representable, so the result never rounds up to 1.
  return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace longrun
