#include "platform/replay/replay_services.h"

#include "platform/replay/game_keys.h"

namespace replay {

void ReplayKeyboard::GetDeviceState(platform::KeyState& keys) {
  ++reads_;
  // Reads count from 1. With records at reads 3 and 7, reads 3 to 6 give the first record's keys,
  // and reads 1 and 2 give none.
  while (next_ < replay_.keys.size() && replay_.keys[next_].read <= reads_) {
    held_ = replay_.keys[next_].held;
    ++next_;
  }
  FillKeyState(held_, keys);
}

void ReplayRandom::Randomize() {
  if (next_ < replay_.seeds.size()) {
    generator_.Seed(replay_.seeds[next_++]);
  } else {
    out_of_step_ = true;
  }
}

std::string ReplayDialogs::InputBox(const std::string&, const std::string&) {
  if (next_ < replay_.answers.size()) return replay_.answers[next_++];
  out_of_step_ = true;
  return {};
}

namespace {

class SilentBuffer : public platform::SoundBuffer {
 public:
  void Play(int32_t) override {}
  void Stop() override {}
  void SetCurrentPosition(int32_t bytes) override { position_ = bytes; }
  int32_t GetCurrentPosition() override { return position_; }
  int32_t GetStatus() override { return 0; }
  void SetVolume(int32_t hundredths_db) override { volume_ = hundredths_db; }
  int32_t GetVolume() override { return volume_; }
  int32_t Size() override { return 0; }

 private:
  int32_t position_ = 0;
  int32_t volume_ = 0;
};

class SilentDevice : public platform::SoundDevice {
 public:
  std::unique_ptr<platform::SoundBuffer> CreateSoundBufferFromFile(const std::string&) override {
    return std::make_unique<SilentBuffer>();
  }
};

}  // namespace

std::unique_ptr<platform::SoundDevice> SilentSound::DirectSoundCreate() {
  return std::make_unique<SilentDevice>();
}

}  // namespace replay
