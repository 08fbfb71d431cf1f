// The buffer model the game relies on, checked against OpenAL Soft (its null backend: no sound
// card needed, but it mixes in real time) and against the in-memory double that whole-game tests
// use, with the same cases.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/doubles/recorded_sound.h"
#include "platform/doubles/scripted_clock.h"
#include "platform/openal_sound.h"
#include "test_waves.h"

namespace platform {
namespace {

// Lets one set of cases run on either backend: a test reaches the device through Device() and
// waits only through Let(). The rig owns the device, so the returned reference is good only while
// the rig lives.
class SoundRig {
 public:
  virtual ~SoundRig() = default;
  virtual SoundDevice& Device() = 0;
  virtual void Let(int milliseconds) = 0;  // lets time pass while buffers play
};

class OpenAlRig : public SoundRig {
 public:
  OpenAlRig() {
    // The null backend stands in for the sound card the build machines lack.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The overwrite flag 0 above keeps a driver already chosen in the environment; "null" applies
    // only when the variable is unset.
    device_ = sound_.DirectSoundCreate();
  }
  SoundDevice& Device() override { return *device_; }
  // Real time has to pass here because the backend mixes by itself. A sleep may run longer than
  // asked, so the cases check positions against loose bounds, not exact values.
  void Let(int milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

 private:
  OpenAlSound sound_;
  // Declared after sound_, so it is destroyed first, while the object that created it still
  // exists.
  std::unique_ptr<SoundDevice> device_;
};

class MemoryRig : public SoundRig {
 public:
  // The lambda reads this rig's own clock, so sound time moves only when Let() advances it.
  // Members are initialised in declaration order, so clock_ and sound_ exist before the device is
  // created.
  MemoryRig() : sound_([this] { return clock_.Now(); }), device_(sound_.DirectSoundCreate()) {}
  SoundDevice& Device() override { return *device_; }
  void Let(int milliseconds) override { clock_.Advance(milliseconds); }

 private:
  ScriptedClock clock_;
  RecordedSound sound_;
  std::unique_ptr<SoundDevice> device_;
};

enum class Backend { OpenAl, Memory };

// Each case gets its own rig, folder and pair of wave files, so no buffer state carries over from
// one test to the next.
class SoundBufferModel : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::OpenAl) {
      rig_ = std::make_unique<OpenAlRig>();
    } else {
      rig_ = std::make_unique<MemoryRig>();
    }
    testing::WriteTone(folder_.Path() / "long.wav", 2.0);
    // 0.08 s is 1764 samples or 3528 bytes, short enough to play out several times within one
    // wait.
    testing::WriteTone(folder_.Path() / "short.wav", 0.08);
  }

  std::unique_ptr<SoundBuffer> Load(const char* name) {
    return rig_->Device().CreateSoundBufferFromFile((folder_.Path() / name).string());
  }

  // Declared before rig_, so the rig and its device go first and the wave files are removed last.
  testing::TempFolder folder_;
  std::unique_ptr<SoundRig> rig_;
};

// 22050 samples of 2 bytes a second.
constexpr int kBytesPerMs = 44;

TEST_P(SoundBufferModel, NewBufferIsStoppedAtStartWithItsSize) {
  auto buffer = Load("long.wav");
  EXPECT_EQ(buffer->GetStatus(), 0);
  EXPECT_EQ(buffer->GetCurrentPosition(), 0);
  EXPECT_EQ(buffer->Size(), 2 * 22050 * 2);
  EXPECT_EQ(buffer->GetVolume(), 0);
}

TEST_P(SoundBufferModel, StatusBitsForOnceAndLooping) {
  auto buffer = Load("long.wav");
  buffer->Play(0);
  EXPECT_EQ(buffer->GetStatus(), kStatusPlaying);
  buffer->Play(kPlayLooping);
  EXPECT_EQ(buffer->GetStatus(), kStatusPlaying | kStatusLooping);
  buffer->Play(0);  // a playing buffer takes the new looping choice
  EXPECT_EQ(buffer->GetStatus(), kStatusPlaying);
  buffer->Stop();
  EXPECT_EQ(buffer->GetStatus(), 0);
}

TEST_P(SoundBufferModel, PlayOnAPlayingBufferContinues) {
  auto buffer = Load("long.wav");
  buffer->Play(kPlayLooping);
  rig_->Let(300);
  const int32_t before = buffer->GetCurrentPosition();
  // About 300 ms should have played, some 13230 bytes; asking for only 4400 leaves room for a
  // mixer that starts late. It also makes sure the comparison below doesn't start from a position
  // near zero.
  ASSERT_GT(before, 100 * kBytesPerMs);
  buffer->Play(kPlayLooping);
  // Equality is allowed because the in-memory clock stands still between the two reads.
  EXPECT_GE(buffer->GetCurrentPosition(), before);
  EXPECT_EQ(buffer->GetStatus(), kStatusPlaying | kStatusLooping);
}

TEST_P(SoundBufferModel, StopThenPositionZeroRestartsFromTheBeginning) {
  auto buffer = Load("long.wav");
  buffer->Play(0);
  rig_->Let(300);
  const int32_t before = buffer->GetCurrentPosition();
  ASSERT_GT(before, 100 * kBytesPerMs);
  buffer->Stop();
  buffer->SetCurrentPosition(0);
  EXPECT_EQ(buffer->GetCurrentPosition(), 0);
  buffer->Play(0);
  // The real backend may play a little before this read, so the position need not be 0. With
  // `before` near 13230 the limit is about 6615 bytes, or 150 ms; resuming at the old position
  // would exceed it.
  EXPECT_LT(buffer->GetCurrentPosition(), before / 2);
  EXPECT_EQ(buffer->GetStatus(), kStatusPlaying);
}

TEST_P(SoundBufferModel, StopKeepsThePositionAndPlayResumesThere) {
  auto buffer = Load("long.wav");
  buffer->Play(kPlayLooping);
  rig_->Let(300);
  buffer->Stop();
  const int32_t stopped_at = buffer->GetCurrentPosition();
  ASSERT_GT(stopped_at, 100 * kBytesPerMs);
  // Time passes while the buffer is stopped, to show that the position is held and not derived
  // from the time since Play.
  rig_->Let(200);
  EXPECT_EQ(buffer->GetCurrentPosition(), stopped_at);
  EXPECT_EQ(buffer->GetStatus(), 0);
  buffer->Play(kPlayLooping);
  const int32_t resumed_at = buffer->GetCurrentPosition();
  EXPECT_GE(resumed_at, stopped_at);
  // Allows 6600 bytes, about 150 ms, for playback between Play and the read on the real backend.
  EXPECT_LT(resumed_at, stopped_at + 150 * kBytesPerMs);
}

TEST_P(SoundBufferModel, PlayedOutBufferStopsAtPositionZero) {
  auto buffer = Load("short.wav");
  buffer->Play(0);
  // Five times the 80 ms length, so the end is reached even if mixing starts late.
  rig_->Let(400);
  EXPECT_EQ(buffer->GetStatus(), 0);
  EXPECT_EQ(buffer->GetCurrentPosition(), 0);
  buffer->Play(0);  // and plays again from the start
  EXPECT_EQ(buffer->GetStatus(), kStatusPlaying);
}

TEST_P(SoundBufferModel, LoopingBufferKeepsPlayingPastItsEnd) {
  auto buffer = Load("short.wav");
  buffer->Play(kPlayLooping);
  rig_->Let(400);
  EXPECT_EQ(buffer->GetStatus(), kStatusPlaying | kStatusLooping);
  // The position wraps at the end: 400 ms is about 17640 bytes played, yet the reading must stay
  // below the 3528 of the buffer.
  EXPECT_LT(buffer->GetCurrentPosition(), buffer->Size());
}

TEST_P(SoundBufferModel, PositionSetWhileStoppedIsWherePlayStarts) {
  auto buffer = Load("long.wav");
  // Half of 88200 is 44100, an even number, so the offset falls on the start of a 16-bit sample.
  const int32_t middle = buffer->Size() / 2;
  buffer->SetCurrentPosition(middle);
  EXPECT_EQ(buffer->GetCurrentPosition(), middle);
  buffer->Play(0);
  const int32_t playing_at = buffer->GetCurrentPosition();
  EXPECT_GE(playing_at, middle);
  EXPECT_LT(playing_at, middle + 150 * kBytesPerMs);
}

TEST_P(SoundBufferModel, VolumeInHundredthsOfADecibel) {
  auto buffer = Load("long.wav");
  buffer->SetVolume(-600);
  EXPECT_EQ(buffer->GetVolume(), -600);
  buffer->SetVolume(-10000);
  EXPECT_EQ(buffer->GetVolume(), -10000);
  // The values just outside each end of the accepted range, -10000 to 0. A refused value must
  // leave the earlier volume in place, as the last check shows.
  for (int32_t bad : {1, -10001}) {
    EXPECT_THROW(buffer->SetVolume(bad), std::exception) << bad;
  }
  EXPECT_EQ(buffer->GetVolume(), -10000);
}

TEST_P(SoundBufferModel, MissingFileNamesTheFile) {
  try {
    Load("nothere.wav");
    FAIL() << "a missing file loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("nothere.wav"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SoundBufferModel,
                         ::testing::Values(Backend::OpenAl, Backend::Memory), [](const auto& info) {
                           // GoogleTest puts these names into the test names, so they must be
                           // unique and hold only letters, digits and underscores.
                           return info.param == Backend::OpenAl ? std::string("OpenAlSoft")
                                                                : std::string("InMemory");
                         });

TEST(GainFromHundredthsDb, DecibelsToGain) {
  struct Case {
    int32_t hundredths_db;
    float gain;
  };
  for (const Case& c : {Case{0, 1.0f}, Case{-2000, 0.1f}, Case{-600, 0.50119f},
                        Case{-1100, 0.28184f}, Case{-10000, 1e-5f}}) {
    // The gain is 10^(h / 2000), so -600 gives 10^-0.3, about 0.50119. The tolerance is relative:
    // for -10000 it is 1e-8, where a fixed 1e-3 would accept a gain of 0.
    EXPECT_NEAR(GainFromHundredthsDb(c.hundredths_db), c.gain, c.gain * 1e-3f) << c.hundredths_db;
  }
}

}  // namespace
}  // namespace platform
