#pragma once

#include <cstdint>
#include <numbers>
#include <vector>

#include "wav.h"

// Small building blocks for synthesising sounds: noise, filters, envelopes, mixing, loops.
namespace art {

using Samples = std::vector<float>;

constexpr float kTau = 2 * std::numbers::pi_v<float>;

inline int SampleCount(double seconds) {
  return int(seconds * kSampleRate + 0.5);
}
inline float TimeOf(int sample) {
  return float(sample) / kSampleRate;
}
float MidiToHz(float note);  // 69 = A4 = 440 Hz

// A deterministic pseudo-random source (splitmix64), seeded by the caller with a constant.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  float Uniform();                         // [0, 1)
  float Range(float low, float high);      // [low, high)
  float Signed() { return Range(-1, 1); }  // [-1, 1)
  int Below(int n);                        // 0..n-1

 private:
  std::uint64_t state_;
};

// A second-order filter (the common "cookbook" forms), processing one sample at a time.
class Biquad {
 public:
  static Biquad Lowpass(float hz, float q = 0.7071f);
  static Biquad Highpass(float hz, float q = 0.7071f);
  static Biquad Bandpass(float hz, float q);  // peak gain 1
  float Process(float x);

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Amplitude envelope: a linear rise over `attack` seconds, then an exponential fall with the
// given time constant; 0 before time 0.
float AttackDecay(float t, float attack, float decay);
// A note envelope: linear attack, exponential decay toward `sustain` while held for `hold`
// seconds, then an exponential release with time constant `release`.
float NoteEnvelope(float t, float attack, float decay, float sustain, float hold, float release);

// Adds `clip` scaled by `gain` into `out` from sample `start`, growing `out` when needed.
void MixAt(Samples& out, const Samples& clip, int start, float gain = 1);
// Adds `clip` into a loop of out.size() samples, wrapping past the end onto the beginning.
void MixWrapped(Samples& out, const Samples& clip, int start, float gain = 1);

// Ends a loop at `length` samples: what was rendered past the end is what would sound at the
// loop's beginning in continuous play, so it is added there and the buffer cut to `length`.
void FoldTail(Samples& s, int length);
// Ends a loop of a continuous, non-repeating texture at `length` samples: the rendering past
// the end is crossfaded into the beginning (equal power), so the wrap continues the signal.
void CrossfadeTail(Samples& s, int length);

// Gentle fade-in and fade-out so a one-shot starts and ends at silence.
void FadeEdges(Samples& s, float fade_in, float fade_out);
// Scales so the largest magnitude is `peak`.
void Normalize(Samples& s, float peak);

}  // namespace art
