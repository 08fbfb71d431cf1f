/*
 * Simulates sound playback without a sound card: a buffer works out its play position from the
 * clock whenever it is used. RecordedSound hands out a device, the device decodes a wave file into
 * a MemorySoundBuffer, and the game gets a handle on it while RecordedSound keeps the buffer too.
 * Successful Play, Stop, position and volume calls go into one log shared by the buffers.
 */
#include "platform/doubles/recorded_sound.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/wave_decode.h"

namespace platform {

// since_ is read from now_, so now_ has to be declared before it in the class.
MemorySoundBuffer::MemorySoundBuffer(TimeSource now, std::string file, int32_t size,
                                     int32_t bytes_per_second,
                                     std::shared_ptr<std::vector<SoundCall>> log)
    : now_(std::move(now)),
      file_(std::move(file)),
      size_(size),
      bytes_per_second_(bytes_per_second),
      log_(std::move(log)),
      since_(now_()) {}

// Brings the position up to the present; the operations below call it first, so elapsed time
// counts under the old state. The unsigned difference stays right when the tick count wraps. At
// 22050 bytes a second, 500 ms add 11025 bytes: a 10000 byte buffer that loops is then at 1025,
// and one that does not has stopped at 0.
void MemorySoundBuffer::Catch() {
  if (failing_) throw std::runtime_error("sound double: " + file_ + " fails");
  const int32_t now = now_();
  const auto elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(since_);
  // Updated even while stopped, so that silent time is not added after the next Play.
  since_ = now;
  if (!playing_ || size_ <= 0) return;
  position_ += static_cast<int64_t>(elapsed) * bytes_per_second_ / 1000;
  if (position_ < size_) return;
  if (looping_) {
    position_ %= size_;
  } else {
    playing_ = false;
    position_ = 0;
  }
}

void MemorySoundBuffer::Record(const char* operation, int32_t value) {
  log_->push_back(SoundCall{file_, operation, value});
}

// Continues from the current position, which Stop leaves alone; only running out or
// SetCurrentPosition moves it back.
void MemorySoundBuffer::Play(int32_t flags) {
  Catch();
  Record("Play", flags);
  looping_ = (flags & kPlayLooping) != 0;
  playing_ = true;
}

void MemorySoundBuffer::Stop() {
  Catch();
  Record("Stop", 0);
  playing_ = false;
}

void MemorySoundBuffer::SetCurrentPosition(int32_t bytes) {
  Catch();
  if (bytes < 0 || bytes > size_) throw std::out_of_range("sound double: position outside");
  Record("SetCurrentPosition", bytes);
  position_ = bytes;
  // The end itself is a valid position and acts like reaching it by playing: a loop starts over,
  // anything else stops.
  if (position_ == size_) {
    if (looping_) {
      position_ = 0;
    } else {
      playing_ = false;
      position_ = 0;
    }
  }
}

int32_t MemorySoundBuffer::GetCurrentPosition() {
  Catch();
  return static_cast<int32_t>(position_);
}

int32_t MemorySoundBuffer::GetStatus() {
  Catch();
  // The looping bit is reported only while the buffer plays.
  if (!playing_) return 0;
  return kStatusPlaying | (looping_ ? kStatusLooping : 0);
}

void MemorySoundBuffer::SetVolume(int32_t hundredths_db) {
  Catch();
  if (hundredths_db < -10000 || hundredths_db > 0) {
    throw std::out_of_range("sound double: volume outside -10000..0");
  }
  Record("SetVolume", hundredths_db);
  volume_ = hundredths_db;
}

namespace {

// What the game holds: a handle on a buffer that the double keeps as well.
class BufferHandle : public SoundBuffer {
 public:
  explicit BufferHandle(std::shared_ptr<MemorySoundBuffer> buffer) : buffer_(std::move(buffer)) {}
  void Play(int32_t flags) override { buffer_->Play(flags); }
  void Stop() override { buffer_->Stop(); }
  void SetCurrentPosition(int32_t bytes) override { buffer_->SetCurrentPosition(bytes); }
  int32_t GetCurrentPosition() override { return buffer_->GetCurrentPosition(); }
  int32_t GetStatus() override { return buffer_->GetStatus(); }
  void SetVolume(int32_t hundredths_db) override { buffer_->SetVolume(hundredths_db); }
  int32_t GetVolume() override { return buffer_->GetVolume(); }
  int32_t Size() override { return buffer_->Size(); }

 private:
  std::shared_ptr<MemorySoundBuffer> buffer_;
};

}  // namespace

// Holds a plain reference, so the RecordedSound must outlive the devices it creates.
class RecordedSoundDevice : public SoundDevice {
 public:
  explicit RecordedSoundDevice(RecordedSound& owner) : owner_(owner) {}

  std::unique_ptr<SoundBuffer> CreateSoundBufferFromFile(const std::string& file) override {
    // Checked before the disk, so a file that exists can be made to fail too.
    if (owner_.failing_files_.contains(file)) {
      throw std::runtime_error("Cannot read the sound file \"" + file + "\": no such file");
    }
    // Read by our own decoder, which reads waves as the desktop's reader does, without SDL.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      throw std::runtime_error("Cannot read the sound file \"" + file +
                               "\": " + std::strerror(errno));
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const WaveData wave = DecodeWave(bytes, file);
    // Bytes for one sample on every channel: 16 bit stereo gives 4, so a rate of 22050 plays 88200
    // bytes a second.
    const int32_t frame_bytes = wave.channels * wave.bits / 8;
    auto buffer = std::make_shared<MemorySoundBuffer>(owner_.now_, file,
                                                      static_cast<int32_t>(wave.bytes.size()),
                                                      wave.rate * frame_bytes, owner_.log_);
    owner_.buffers_.push_back(buffer);
    return std::make_unique<BufferHandle>(buffer);
  }

 private:
  RecordedSound& owner_;
};

std::unique_ptr<SoundDevice> RecordedSound::DirectSoundCreate() {
  if (!device_available_) throw std::runtime_error("sound double: no sound device");
  ++devices_opened_;
  return std::make_unique<RecordedSoundDevice>(*this);
}

// Finds the earliest buffer created under exactly this file name, or null. The buffer stays owned
// by this object, so the caller must not delete it.
MemorySoundBuffer* RecordedSound::Buffer(const std::string& file) const {
  for (const auto& buffer : buffers_) {
    if (buffer->File() == file) return buffer.get();
  }
  return nullptr;
}

}  // namespace platform
