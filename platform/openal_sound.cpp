/*
 * Plays waves through OpenAL, giving each sound buffer an AL buffer for its data and a source as
 * its voice. DirectSoundCreate makes an AlDevice, which opens the default device, and the
 * AlBuffers made from it share its context. Operations that change a voice first clear AL's error
 * flag, then act, then let CheckAl turn a new error into an exception. A halt is an AL pause,
 * because a stopped AL source loses its position; pending_position_ stands in for that position
 * while a source is neither playing nor paused.
 */
#include "platform/openal_sound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/wave_file.h"

namespace platform {
namespace {

// The opened device and its context; shared by the device object and every buffer, so buffers
// stay valid after the device object is released.
class AlContext {
 public:
  // The destructor does not run when a constructor throws, so each failure gives back by hand what
  // was already opened.
  AlContext() {
    device_ = alcOpenDevice(nullptr);
    if (device_ == nullptr) throw std::runtime_error("sound: no sound device can be opened");
    context_ = alcCreateContext(device_, nullptr);
    if (context_ == nullptr || alcMakeContextCurrent(context_) == ALC_FALSE) {
      if (context_ != nullptr) alcDestroyContext(context_);
      alcCloseDevice(device_);
      throw std::runtime_error("sound: cannot create a context on the sound device");
    }
  }
  ~AlContext() {
    // A context must not be current when it is destroyed, and the device can close only after its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }
  AlContext(const AlContext&) = delete;
  AlContext& operator=(const AlContext&) = delete;

 private:
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
};

// alGetError hands out the recorded error and clears it. Callers empty it beforehand, or an older
// error would be blamed on `operation`.
void CheckAl(const char* operation) {
  const ALenum error = alGetError();
  if (error != AL_NO_ERROR) {
    const char* text = alGetString(error);
    throw std::runtime_error(std::string("sound: ") + operation +
                             " failed: " + (text != nullptr ? text : "unknown error"));
  }
}

// Any depth but 8 bits is taken as 16 and any channel count but 1 as stereo, so the wave must have
// one of these four layouts.
ALenum AlFormat(const WaveData& wave) {
  if (wave.channels == 1) return wave.bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return wave.bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

class AlBuffer : public SoundBuffer {
 public:
  AlBuffer(std::shared_ptr<AlContext> context, const WaveData& wave)
      : context_(std::move(context)), size_(static_cast<int32_t>(wave.bytes.size())) {
    alGetError();
    alGenBuffers(1, &buffer_);
    CheckAl("creating a buffer");
    alBufferData(buffer_, AlFormat(wave), wave.bytes.data(),
                 static_cast<ALsizei>(wave.bytes.size()), wave.rate);
    // From here the AL buffer exists but ~AlBuffer will not run on a throw, so both failures below
    // delete it themselves.
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer_);
      throw std::runtime_error("sound: the wave data cannot be loaded into a buffer");
    }
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer_);
      throw std::runtime_error("sound: no voice left for another buffer");
    }
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
    // Places the voice relative to the listener; at its default position of zero it sits on the
    // listener, so distance does not weaken it.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    CheckAl("binding a buffer to its voice");
  }

  ~AlBuffer() override {
    // The source goes before the buffer, since AL refuses to delete a buffer still attached to a
    // source. The context outlives both, as members are destroyed after this body.
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    alDeleteBuffers(1, &buffer_);
  }

  void Play(int32_t flags) override {
    alGetError();
    // Set before the state is looked at, so that a voice already playing takes the new choice as
    // well.
    alSourcei(source_, AL_LOOPING, (flags & kPlayLooping) != 0 ? AL_TRUE : AL_FALSE);
    const ALint state = State();
    if (state == AL_PAUSED) {
      alSourcePlay(source_);  // resumes from the paused offset
    } else if (state != AL_PLAYING) {
      // A stopped source would start from 0: give it the position it is meant to have.
      alSourcePlay(source_);
      if (pending_position_ != 0) alSourcei(source_, AL_BYTE_OFFSET, pending_position_);
      // Used up by this start: when the wave later ends by itself, the position reads 0 and the
      // next Play begins there.
      pending_position_ = 0;
    }
    CheckAl("play");
  }

  void Stop() override {
    alGetError();
    // A paused or stopped source is left alone, so a second Stop keeps the position.
    if (State() == AL_PLAYING) alSourcePause(source_);
    CheckAl("stop");
  }

  void SetCurrentPosition(int32_t bytes) override {
    if (bytes < 0 || bytes > size_) throw std::out_of_range("sound: position outside the buffer");
    alGetError();
    const ALint state = State();
    if (state == AL_PLAYING || state == AL_PAUSED) {
      alSourcei(source_, AL_BYTE_OFFSET, bytes);
      if (bytes == size_) alSourceStop(source_);
    } else {
      // The end counts as the start for a stopped voice: with a size of 4000, 4000 is stored as 0
      // and 3998 as it is.
      pending_position_ = bytes == size_ ? 0 : bytes;
    }
    CheckAl("setting the position");
  }

  int32_t GetCurrentPosition() override {
    const ALint state = State();
    if (state != AL_PLAYING && state != AL_PAUSED) return pending_position_;
    ALint offset = 0;
    alGetSourcei(source_, AL_BYTE_OFFSET, &offset);
    return offset;
  }

  // The looping bit appears only together with the playing bit: a looping voice gives 1 | 4 = 5,
  // and a paused one gives 0 even if it was looping.
  int32_t GetStatus() override {
    if (State() != AL_PLAYING) return 0;
    ALint looping = AL_FALSE;
    alGetSourcei(source_, AL_LOOPING, &looping);
    return kStatusPlaying | (looping == AL_TRUE ? kStatusLooping : 0);
  }

  void SetVolume(int32_t hundredths_db) override {
    if (hundredths_db < -10000 || hundredths_db > 0) {
      throw std::out_of_range("sound: volume outside -10000..0");
    }
    alGetError();
    alSourcef(source_, AL_GAIN, GainFromHundredthsDb(hundredths_db));
    CheckAl("setting the volume");
    // Stored only after AL took the gain, so GetVolume reports the last volume that was accepted.
    volume_ = hundredths_db;
  }

  int32_t GetVolume() override { return volume_; }
  int32_t Size() override { return size_; }

 private:
  ALint State() {
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state;
  }

  std::shared_ptr<AlContext> context_;
  ALuint buffer_ = 0;
  ALuint source_ = 0;
  int32_t size_ = 0;
  int32_t volume_ = 0;
  // Where a stopped (not paused) source will start; OpenAL would start it from 0.
  int32_t pending_position_ = 0;
};

class AlDevice : public SoundDevice {
 public:
  AlDevice() : context_(std::make_shared<AlContext>()) {}

  std::unique_ptr<SoundBuffer> CreateSoundBufferFromFile(const std::string& file) override {
    const WaveData wave = ReadWaveFile(file);
    // alBufferData copies the bytes, so `wave` may go when this returns.
    return std::make_unique<AlBuffer>(context_, wave);
  }

 private:
  std::shared_ptr<AlContext> context_;
};

}  // namespace

// A gain is 10 to the power dB / 20, and hundredths make that 2000: 0 gives 1.0, -2000 (-20 dB)
// gives 0.1, and -10000 gives 0.00001, which is nearly but not exactly zero.
float GainFromHundredthsDb(int32_t hundredths_db) {
  return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
}

std::unique_ptr<SoundDevice> OpenAlSound::DirectSoundCreate() {
  return std::make_unique<AlDevice>();
}

}  // namespace platform
