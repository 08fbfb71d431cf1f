/*
 * Loads a wave file through SDL and returns its samples as they are when they are already 8-bit
 * unsigned or native 16-bit with at most two channels. Anything else goes through SDL's audio
 * converter at an unchanged sample rate.
 */
#include "platform/wave_file.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>

namespace platform {
namespace {

struct WavFree {
  void operator()(Uint8* p) const { SDL_FreeWAV(p); }
};

}  // namespace

WaveData ReadWaveFile(const std::string& file) {
  SDL_AudioSpec file_format{};
  Uint8* raw = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(file.c_str(), &file_format, &raw, &length) == nullptr) {
    throw std::runtime_error("Cannot read the sound file \"" + file + "\": " + SDL_GetError());
  }
  // SDL allocated the buffer, so it must be released with SDL_FreeWAV; owning it from here on
  // covers the returns and the throws below.
  std::unique_ptr<Uint8, WavFree> samples(raw);

  WaveData wave;
  wave.rate = file_format.freq;
  const bool plain_format = file_format.format == AUDIO_U8 || file_format.format == AUDIO_S16SYS;
  if (plain_format && file_format.channels <= 2) {
    wave.channels = file_format.channels;
    wave.bits = file_format.format == AUDIO_U8 ? 8 : 16;
    wave.bytes.assign(raw, raw + length);
    return wave;
  }

  // Any other sample format or channel count: convert to 16-bit, at most stereo.
  const Uint8 channels = file_format.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, file_format.format, file_format.channels, file_format.freq,
                        AUDIO_S16SYS, channels, file_format.freq) < 0) {
    throw std::runtime_error("Cannot convert the sound file \"" + file + "\": " + SDL_GetError());
  }
  // SDL converts in place and intermediate steps can need more room than the input, hence
  // `len_mult` times its length.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
  std::copy(raw, raw + length, work.begin());
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (SDL_ConvertAudio(&cvt) < 0) {
    throw std::runtime_error("Cannot convert the sound file \"" + file + "\": " + SDL_GetError());
  }
  // Only the first `len_cvt` bytes hold converted samples.
  work.resize(static_cast<size_t>(cvt.len_cvt));
  wave.channels = channels;
  wave.bits = 16;
  wave.bytes = std::move(work);
  return wave;
}

}  // namespace platform
