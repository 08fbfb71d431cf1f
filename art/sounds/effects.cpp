// Short one-shot sound effects.
#include <algorithm>
#include <cmath>

#include "sounds.h"

namespace art {
namespace {

// A band-limited sawtooth-like tone: harmonics up to below Nyquist, amplitudes 1/k^tilt.
float Harmonics(float phase, float hz, float tilt, int max_harmonics) {
  float sum = 0;
  for (int k = 1; k <= max_harmonics && k * hz < kSampleRate * 0.45f; ++k)
    sum += std::sin(phase * k) / std::pow(float(k), tilt);
  return sum;
}

// A tiny bubble or droplet: a sine whose pitch rises by `rise` (a fraction) as it fades.
Samples Bubble(float hz, float rise, float decay) {
  const float length = decay * 6;
  Samples s(std::size_t(SampleCount(length)));
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    phase += kTau * hz * (1 + rise * t / length) / kSampleRate;
    s[i] = std::sin(phase) * AttackDecay(t, 0.002f, decay);
  }
  return s;
}

}  // namespace

Samples Jump() {
  // A spring: a tone that sweeps up while wobbling, like a plucked doorstop spring.
  Samples s(std::size_t(SampleCount(0.42)));
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    const float sweep = 170 + 430 * (1 - std::exp(-t / 0.07f));
    const float wobble = 1 + 0.12f * std::sin(kTau * 16 * t) * std::exp(-t / 0.16f);
    const float hz = sweep * wobble;
    phase += kTau * hz / kSampleRate;
    const float tone = std::sin(phase) + 0.35f * std::sin(2 * phase) * std::exp(-t / 0.08f) +
                       0.15f * std::sin(3 * phase) * std::exp(-t / 0.05f);
    s[i] = tone * AttackDecay(t, 0.006f, 0.11f);
  }
  FadeEdges(s, 0.002f, 0.03f);
  Normalize(s, 0.8f);
  return s;
}

Samples Croak() {
  // Two syllables ("rib-bit") of a buzzy, creaky voice through a frog's throat resonances.
  struct Syllable {
    float start, length, pitch;
  };
  const Syllable syllables[] = {{0.0f, 0.17f, 118}, {0.23f, 0.21f, 132}};
  Samples s(std::size_t(SampleCount(0.5)));
  Biquad low = Biquad::Bandpass(420, 2.5f), mid = Biquad::Bandpass(1150, 4.0f);
  Biquad body = Biquad::Lowpass(2400);
  float phase = 0, creak = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    float amp = 0, hz = 120;
    for (const Syllable& y : syllables) {
      const float u = t - y.start;
      if (u < 0 || u > y.length + 0.04f) continue;
      const float rise = std::min(u / 0.015f, 1.0f),
                  fall = std::clamp((y.length - u) / 0.04f, 0.0f, 1.0f);
      amp = std::max(amp, rise * fall);
      hz = y.pitch * (1 - 0.15f * u / y.length);
    }
    phase += kTau * hz / kSampleRate;
    creak += kTau * 31 / kSampleRate;  // the throat's rattle
    const float rattle = 0.55f + 0.45f * std::sin(creak);
    const float source = Harmonics(phase, hz, 1.0f, 40) * amp * rattle * rattle;
    s[i] = body.Process(1.6f * low.Process(source) + 0.9f * mid.Process(source) + 0.15f * source);
  }
  FadeEdges(s, 0.002f, 0.02f);
  Normalize(s, 0.8f);
  return s;
}

Samples Splash() {
  Rng rng(0x5B1A54ULL);
  Samples s(std::size_t(SampleCount(0.9)));
  // The hit: a broadband burst whose brightness falls quickly, then the churned water.
  Biquad hit = Biquad::Lowpass(5000), churn = Biquad::Bandpass(1400, 0.8f);
  Biquad churn_low = Biquad::Lowpass(2200);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    const float n = rng.Signed();
    const float burst = hit.Process(n) * AttackDecay(t, 0.004f, 0.05f);
    const float wash = churn_low.Process(churn.Process(n)) * AttackDecay(t - 0.02f, 0.05f, 0.22f);
    s[i] = 0.9f * burst + 1.6f * wash;
  }
  // Bubbles and droplets falling back.
  for (int k = 0; k < 38; ++k) {
    const float at = 0.03f + 0.6f * std::pow(rng.Uniform(), 1.6f);
    const bool droplet = rng.Uniform() < 0.4f;
    const float hz = droplet ? rng.Range(1500, 3200) : rng.Range(350, 1100);
    const Samples b =
        Bubble(hz, droplet ? 1.2f : 0.8f, droplet ? 0.012f : rng.Range(0.015f, 0.035f));
    MixAt(s, b, SampleCount(at), rng.Range(0.08f, 0.22f) * std::exp(-at / 0.4f));
  }
  s.resize(std::size_t(SampleCount(0.9)));
  FadeEdges(s, 0.001f, 0.1f);
  Normalize(s, 0.8f);
  return s;
}

Samples Splat() {
  Rng rng(0x5B1A7ULL);
  Samples s(std::size_t(SampleCount(0.38)));
  // A dull thump and a wet, crackling squish.
  Biquad wet = Biquad::Lowpass(1600);
  float thump_phase = 0;
  float gate = 1;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    thump_phase += kTau * (55 + 90 * std::exp(-t / 0.03f)) / kSampleRate;
    const float thump = std::sin(thump_phase) * AttackDecay(t, 0.002f, 0.06f);
    if (i % 64 == 0) gate = rng.Uniform() < 0.65f ? 1.0f : 0.25f;  // crackle of the goo
    const float squish = wet.Process(rng.Signed()) * gate * AttackDecay(t - 0.01f, 0.01f, 0.09f);
    s[i] = 1.0f * thump + 0.9f * squish;
  }
  // Sticky bubbles popping, sinking in pitch.
  for (int k = 0; k < 9; ++k) {
    const float at = 0.02f + 0.025f * k;
    MixAt(s, Bubble(900 - 70 * k, -0.5f, 0.018f), SampleCount(at), 0.35f * std::exp(-k / 5.0f));
  }
  s.resize(std::size_t(SampleCount(0.38)));
  FadeEdges(s, 0.001f, 0.05f);
  Normalize(s, 0.8f);
  return s;
}

namespace {

// A horn: reedy tones (rich in harmonics, softened by a lowpass and a gentle saturation),
// switched on and off by `blasts` (start, length in seconds).
Samples Horn(std::initializer_list<float> pitches,
             std::initializer_list<std::pair<float, float>> blasts, float brightness, float total) {
  Samples s(std::size_t(SampleCount(total)));
  std::vector<float> phases(pitches.size(), 0);
  Biquad tone = Biquad::Lowpass(brightness, 1.2f), warmth = Biquad::Highpass(140);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    float amp = 0;
    for (auto [start, length] : blasts) {
      const float u = t - start;
      if (u < 0 || u > length + 0.05f) continue;
      amp = std::max(amp,
                     std::min(u / 0.012f, 1.0f) * std::clamp((length - u) / 0.05f + 1, 0.0f, 1.0f));
    }
    float v = 0;
    std::size_t k = 0;
    for (float hz : pitches) {
      const float wobble = 1 + 0.004f * std::sin(kTau * 5.5f * t + k);
      phases[k] += kTau * hz * wobble / kSampleRate;
      v += Harmonics(phases[k], hz, 0.9f, 30);
      ++k;
    }
    s[i] = warmth.Process(tone.Process(std::tanh(0.5f * v) * amp));
  }
  FadeEdges(s, 0.001f, 0.02f);
  Normalize(s, 0.8f);
  return s;
}

}  // namespace

Samples CarHorn() {
  return Horn({440, 554}, {{0.0f, 0.13f}, {0.2f, 0.26f}}, 2600, 0.55f);
}

Samples TruckHorn() {
  return Horn({196, 233, 294}, {{0.0f, 0.62f}}, 1700, 0.72f);
}

}  // namespace art
