// The two ambient loops: a meadow (crickets, birds, a breath of wind) and a babbling stream.
// Events are mixed around the loop so they wrap; the noise beds are crossfaded across the seam.
#include <cmath>

#include "sounds.h"

namespace art {
namespace {

constexpr float kMeadowSeconds = 16;
constexpr float kStreamSeconds = 12;

// Coloured noise with a slowly breathing level, rendered past the loop end by `extra` seconds
// and crossfaded back, so it wraps without a seam.
Samples NoiseBed(Rng& rng, float seconds, float extra, Biquad a, Biquad b, float breath_hz) {
  const int loop = SampleCount(seconds);
  Samples s(std::size_t(loop + SampleCount(extra)));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    // Whole cycles of the breath per loop keep it continuous at the wrap.
    const float breath = 0.7f + 0.3f * std::sin(kTau * breath_hz * t);
    s[i] = b.Process(a.Process(rng.Signed())) * breath;
  }
  CrossfadeTail(s, loop);
  return s;
}

// One cricket chirp: a few quick pulses of a high, pure tone.
Samples CricketChirp(float hz, int pulses) {
  const float pulse = 0.018f, gap = 0.014f;
  Samples s(std::size_t(SampleCount(pulses * (pulse + gap))));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    const float within = std::fmod(t, pulse + gap);
    const float env = within < pulse ? std::sin(kTau / 2 * within / pulse) : 0.0f;
    s[i] = std::sin(kTau * hz * t) * env * env;
  }
  return s;
}

// A bird's note: a sine gliding between two pitches with a soft bell-shaped swell.
Samples Tweet(float from_hz, float to_hz, float length, float warble) {
  Samples s(std::size_t(SampleCount(length)));
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float u = float(i) / s.size();
    const float hz = from_hz + (to_hz - from_hz) * u + warble * std::sin(kTau * 38 * u * length);
    phase += kTau * hz / kSampleRate;
    const float env = std::sin(kTau / 2 * u);
    s[i] = (std::sin(phase) + 0.08f * std::sin(2 * phase)) * env * env;
  }
  return s;
}

// A short phrase of one of three birds.
Samples BirdPhrase(Rng& rng, int kind) {
  Samples phrase;
  float at = 0;
  const float pitch = rng.Range(0.9f, 1.12f);
  switch (kind) {
    case 0:  // a repeated bright "tweet-tweet"
      for (int k = 0, n = 2 + rng.Below(3); k < n; ++k) {
        MixAt(phrase, Tweet(4200 * pitch, 2900 * pitch, 0.09f, 0), SampleCount(at));
        at += 0.16f;
      }
      break;
    case 1:  // a rising whistle answered by a falling one
      MixAt(phrase, Tweet(2300 * pitch, 3300 * pitch, 0.22f, 40), 0);
      MixAt(phrase, Tweet(3500 * pitch, 2600 * pitch, 0.26f, 60), SampleCount(0.3f));
      break;
    default:  // a fast trill
      for (int k = 0; k < 9; ++k) {
        MixAt(phrase, Tweet(5000 * pitch, 4300 * pitch, 0.035f, 0), SampleCount(at), 0.8f);
        at += 0.05f;
      }
      break;
  }
  return phrase;
}

}  // namespace

Samples Meadow() {
  Rng rng(0xB12D5ULL);
  Samples s = NoiseBed(rng, kMeadowSeconds, 1.0f, Biquad::Lowpass(500), Biquad::Highpass(80),
                       2 / kMeadowSeconds);
  for (float& v : s) v *= 0.22f;

  // Two crickets with steady rhythms that fit a whole number of times into the loop. Their
  // chirps and the birds' phrases keep clear of the wrap, where only the soft bed plays.
  struct Cricket {
    float hz, level;
    int chirps, pulses;
  };
  for (const Cricket& c : {Cricket{4400, 0.06f, 28, 3}, Cricket{5100, 0.04f, 21, 4}}) {
    const float offset = rng.Range(0.2f, 0.6f);
    for (int k = 0; k < c.chirps; ++k)
      MixWrapped(s, CricketChirp(c.hz, c.pulses),
                 SampleCount((k + offset) * kMeadowSeconds / c.chirps), c.level);
  }
  // Birds now and then, spread around the loop.
  for (int k = 0; k < 9; ++k) {
    const float at = (k + rng.Range(0.1f, 0.6f)) * kMeadowSeconds / 9;
    const Samples phrase = BirdPhrase(rng, rng.Below(3));
    MixWrapped(s, phrase, SampleCount(at), rng.Range(0.16f, 0.28f));
  }
  Normalize(s, 0.6f);
  return s;
}

Samples Stream() {
  Rng rng(0x57AEA3ULL);
  // The rush of the water under many small bubbling voices.
  Samples s = NoiseBed(rng, kStreamSeconds, 1.0f, Biquad::Lowpass(1400), Biquad::Highpass(120),
                       3 / kStreamSeconds);
  for (float& v : s) v *= 0.45f;
  const int bubbles = int(kStreamSeconds * 110);
  for (int k = 0; k < bubbles; ++k) {
    const float at = rng.Uniform() * kStreamSeconds;
    const float hz = 260 * std::pow(2.0f, rng.Range(0, 2.4f));
    const float decay = rng.Range(0.008f, 0.03f);
    Samples b(std::size_t(SampleCount(decay * 5)));
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      const float t = TimeOf(int(i));
      phase += kTau * hz * (1 + 0.15f * t / decay) / kSampleRate;
      b[i] = std::sin(phase) * AttackDecay(t, 0.001f, decay);
    }
    MixWrapped(s, b, SampleCount(at), rng.Range(0.04f, 0.2f));
  }
  Normalize(s, 0.6f);
  return s;
}

}  // namespace art
