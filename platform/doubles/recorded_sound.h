#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace platform {

// One call made on a recorded sound buffer.
struct SoundCall {
  std::string file;       // the buffer's wave file
  std::string operation;  // "Play", "Stop", "SetCurrentPosition", "SetVolume"
  int32_t value = 0;      // play flags, position or volume
  bool operator==(const SoundCall&) const = default;
};

// The buffer model in memory, timed by a clock: a playing buffer advances `bytes_per_second`
// with the clock's time; played once to its end it stops at position 0; looping it wraps.
class MemorySoundBuffer : public SoundBuffer {
 public:
  using TimeSource = std::function<int32_t()>;

  // `now` gives the current tick without disturbing the clock.
  MemorySoundBuffer(TimeSource now, std::string file, int32_t size, int32_t bytes_per_second,
                    std::shared_ptr<std::vector<SoundCall>> log);

  void Play(int32_t flags) override;
  void Stop() override;
  void SetCurrentPosition(int32_t bytes) override;
  int32_t GetCurrentPosition() override;
  int32_t GetStatus() override;
  void SetVolume(int32_t hundredths_db) override;
  int32_t GetVolume() override { return volume_; }
  int32_t Size() override { return size_; }

  const std::string& File() const { return file_; }
  // Makes every later operation throw while `failing` is true.
  void SetFailing(bool failing) { failing_ = failing; }

 private:
  void Catch();  // brings the position up to the clock's time
  void Record(const char* operation, int32_t value);

  TimeSource now_;
  std::string file_;
  int32_t size_;
  int32_t bytes_per_second_;
  std::shared_ptr<std::vector<SoundCall>> log_;
  bool playing_ = false;
  bool looping_ = false;
  int64_t position_ = 0;
  int32_t since_ = 0;  // tick of the last catch-up
  int32_t volume_ = 0;
  bool failing_ = false;
};

// A sound device double: buffers follow the buffer model in memory, sized and timed from the real
// wave files (read as the real device reads them, so a missing file fails the same way), and every
// call is logged.
class RecordedSound : public Sound {
 public:
  explicit RecordedSound(MemorySoundBuffer::TimeSource now) : now_(std::move(now)) {}

  std::unique_ptr<SoundDevice> DirectSoundCreate() override;

  // Whether a device can be opened (true by default).
  void SetDeviceAvailable(bool available) { device_available_ = available; }
  // Loading this file fails as a missing file would.
  void FailFile(const std::string& file) { failing_files_.insert(file); }

  const std::vector<SoundCall>& Calls() const { return *log_; }
  void ClearCalls() { log_->clear(); }
  // The buffers made so far, in load order.
  const std::vector<std::shared_ptr<MemorySoundBuffer>>& Buffers() const { return buffers_; }
  // The buffer loaded from `file`, or nullptr.
  MemorySoundBuffer* Buffer(const std::string& file) const;
  int DevicesOpened() const { return devices_opened_; }

 private:
  friend class RecordedSoundDevice;
  MemorySoundBuffer::TimeSource now_;
  bool device_available_ = true;
  std::set<std::string> failing_files_;
  std::shared_ptr<std::vector<SoundCall>> log_ = std::make_shared<std::vector<SoundCall>>();
  // Kept here too, so a test can look at a buffer after the game has released it.
  std::vector<std::shared_ptr<MemorySoundBuffer>> buffers_;
  int devices_opened_ = 0;
};

}  // namespace platform
