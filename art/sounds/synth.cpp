/*
 * Supplies the steps a sound is rendered with: noise, filters and envelopes sample by sample, then
 * mixing and finishing of whole buffers. Rng and Biquad carry state between calls, so their output
 * depends on call order and each filtered signal needs its own Biquad. FoldTail and CrossfadeTail
 * expect a buffer rendered past the loop's end and cut it to length.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace art {

float MidiToHz(float note) {
  return 440.0f * std::pow(2.0f, (note - 69) / 12);
}

float Rng::Uniform() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The top 24 bits fit a float's significand exactly, so the largest result is 1 - 2^-24; with
  // more bits the conversion could round up to 1.
  return float(z >> 40) / float(1ULL << 24);
}

float Rng::Range(float low, float high) {
  return low + (high - low) * Uniform();
}

int Rng::Below(int n) {
  return std::min(n - 1, int(Uniform() * n));
}

namespace {

struct Coefficients {
  float cosw, alpha;
};

Coefficients Prepare(float hz, float q) {
  // The clamp keeps w strictly between 0 and pi, so sin(w), and with it alpha, stays positive for
  // a positive q and the filters stay stable.
  const float w = kTau * std::clamp(hz, 10.0f, kSampleRate * 0.49f) / kSampleRate;
  return {std::cos(w), std::sin(w) / (2 * q)};
}

}  // namespace

Biquad Biquad::Lowpass(float hz, float q) {
  const auto [c, alpha] = Prepare(hz, q);
  const float a0 = 1 + alpha;
  Biquad f;
  f.b0_ = (1 - c) / 2 / a0;
  f.b1_ = (1 - c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::Highpass(float hz, float q) {
  const auto [c, alpha] = Prepare(hz, q);
  const float a0 = 1 + alpha;
  Biquad f;
  f.b0_ = (1 + c) / 2 / a0;
  f.b1_ = -(1 + c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::Bandpass(float hz, float q) {
  const auto [c, alpha] = Prepare(hz, q);
  const float a0 = 1 + alpha;
  Biquad f;
  f.b0_ = alpha / a0;
  f.b1_ = 0;
  f.b2_ = -alpha / a0;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

float Biquad::Process(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

float AttackDecay(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

float NoteEnvelope(float t, float attack, float decay, float sustain, float hold, float release) {
  if (t < 0) return 0;
  auto held = [&](float u) {
    if (u < attack) return u / attack;
    return sustain + (1 - sustain) * std::exp(-(u - attack) / decay);
  };
  if (t < hold) return held(t);
  // The release falls from the level reached at `hold`, so there is no jump: attack 0.004, decay
  // 0.08, sustain 0.3 and hold 0.18 start it at 0.3 + 0.7 * exp(-2.2), about 0.38.
  return held(hold) * std::exp(-(t - hold) / release);
}

void MixAt(Samples& out, const Samples& clip, int start, float gain) {
  if (start < 0) start = 0;
  if (out.size() < std::size_t(start) + clip.size()) out.resize(std::size_t(start) + clip.size());
  for (std::size_t i = 0; i < clip.size(); ++i) out[start + i] += gain * clip[i];
}

void MixWrapped(Samples& out, const Samples& clip, int start, float gain) {
  const std::size_t n = out.size();
  // The added n brings a negative start into range: -3 in a loop of 10 gives 7. The loop must not
  // be empty.
  std::size_t pos = std::size_t(((start % int(n)) + int(n)) % int(n));
  for (float v : clip) {
    out[pos] += gain * v;
    if (++pos == n) pos = 0;
  }
}

void FoldTail(Samples& s, int length) {
  // A tail longer than the loop goes round again: with length 10, sample 23 lands on 3.
  for (std::size_t i = std::size_t(length); i < s.size(); ++i) s[(i - length) % length] += s[i];
  s.resize(std::size_t(length));
}

void CrossfadeTail(Samples& s, int length) {
  const int fade = int(s.size()) - length;
  for (int i = 0; i < fade; ++i) {
    const float t = (i + 0.5f) / fade;  // 0 at the wrap, 1 where the head takes over alone
    s[i] = s[i] * std::sin(t * kTau / 4) + s[length + i] * std::cos(t * kTau / 4);
  }
  s.resize(std::size_t(length));
}

void FadeEdges(Samples& s, float fade_in, float fade_out) {
  const int in = std::min(int(s.size()), SampleCount(fade_in));
  const int out = std::min(int(s.size()), SampleCount(fade_out));
  for (int i = 0; i < in; ++i) s[i] *= float(i) / in;
  for (int i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(i) / out;
}

void Normalize(Samples& s, float peak) {
  float most = 0;
  for (float v : s) most = std::max(most, std::abs(v));
  // Silence is left as it is, which avoids a division by zero.
  if (most > 0)
    for (float& v : s) v *= peak / most;
}

}  // namespace art
