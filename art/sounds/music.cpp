// The menu tune: twelve bars at 120 beats a minute in C major (melody, oom-pah bass and chords,
// light drums), rendered with its ringing tail folded onto the start so it loops seamlessly.
#include <cmath>
#include <string_view>

#include "sounds.h"

namespace art {
namespace {

constexpr float kBeat = 0.5f;  // seconds
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 12;

// "C4" = 60; sharps as "F#4".
int Note(std::string_view name) {
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int n = kSteps[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++n;
    ++i;
  }
  return n + 12 * (name[i] - '0' + 1);
}

struct Step {
  std::string_view note;  // "" for a rest
  int eighths;
};

struct Bar {
  std::string_view chord[2][4];  // the chord of each half bar, up to four notes
  std::string_view bass[2];      // the root of each half bar
  Step melody[8];
};

// clang-format off
constexpr Bar kSong[kBars] = {
  {{{"C4", "E4", "G4"}, {"C4", "E4", "G4"}}, {"C3", "G2"},
   {{"E5", 2}, {"G5", 1}, {"E5", 1}, {"C5", 2}, {"G4", 2}}},
  {{{"A3", "C4", "E4"}, {"A3", "C4", "E4"}}, {"A2", "E2"},
   {{"A4", 1}, {"C5", 1}, {"E5", 1}, {"A5", 1}, {"G5", 2}, {"E5", 2}}},
  {{{"A3", "C4", "F4"}, {"A3", "C4", "F4"}}, {"F2", "C3"},
   {{"F5", 2}, {"A5", 1}, {"G5", 1}, {"F5", 1}, {"E5", 1}, {"D5", 2}}},
  {{{"B3", "D4", "G4"}, {"B3", "D4", "G4"}}, {"G2", "D3"},
   {{"D5", 1}, {"E5", 1}, {"F5", 1}, {"D5", 1}, {"G5", 4}}},
  {{{"C4", "E4", "G4"}, {"C4", "E4", "G4"}}, {"C3", "G2"},
   {{"E5", 2}, {"G5", 1}, {"E5", 1}, {"C6", 2}, {"G5", 2}}},
  {{{"A3", "C4", "E4"}, {"A3", "C4", "E4"}}, {"A2", "E2"},
   {{"A5", 1}, {"G5", 1}, {"E5", 1}, {"C5", 1}, {"D5", 2}, {"E5", 2}}},
  {{{"A3", "C4", "F4"}, {"A3", "C4", "F4"}}, {"F2", "C3"},
   {{"F5", 1}, {"E5", 1}, {"D5", 1}, {"C5", 1}, {"A4", 2}, {"C5", 2}}},
  {{{"B3", "D4", "G4"}, {"B3", "D4", "G4"}}, {"G2", "D3"},
   {{"B4", 2}, {"D5", 2}, {"G4", 3}, {"", 1}}},
  {{{"A3", "C4", "F4"}, {"A3", "C4", "F4"}}, {"F2", "C3"},
   {{"C5", 1}, {"F5", 1}, {"A5", 2}, {"G5", 1}, {"F5", 1}, {"A5", 2}}},
  {{{"B3", "D4", "G4"}, {"B3", "D4", "G4"}}, {"G2", "D3"},
   {{"B4", 1}, {"D5", 1}, {"G5", 2}, {"F5", 1}, {"E5", 1}, {"D5", 2}}},
  {{{"G3", "B3", "E4"}, {"A3", "C4", "E4"}}, {"E2", "A2"},
   {{"E5", 2}, {"G5", 2}, {"A5", 2}, {"C6", 2}}},
  {{{"B3", "D4", "F4", "G4"}, {"B3", "D4", "F4", "G4"}}, {"G2", "D3"},
   {{"B5", 1}, {"A5", 1}, {"G5", 1}, {"F5", 1}, {"D5", 2}, {"B4", 2}}},
};
// clang-format on

// The melody: a bright mallet-like tone with a touch of vibrato on longer notes.
Samples Lead(float hz, float length) {
  Samples s(std::size_t(SampleCount(length + 0.5f)));
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    const float vibrato = 1 + 0.006f * std::sin(kTau * 5.5f * t) * std::min(t / 0.3f, 1.0f);
    phase += kTau * hz * vibrato / kSampleRate;
    const float tone = std::sin(phase) + 0.3f * std::sin(2 * phase) * std::exp(-t / 0.2f) +
                       0.12f * std::sin(3 * phase) +
                       0.25f * std::sin(4 * phase) * std::exp(-t / 0.03f);
    s[i] = tone * NoteEnvelope(t, 0.006f, 0.22f, 0.45f, length * 0.9f, 0.09f);
  }
  return s;
}

// Off-beat chord stabs: a soft, hollow square-ish voice.
Samples Stab(float hz) {
  Samples s(std::size_t(SampleCount(0.45)));
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    phase += kTau * hz / kSampleRate;
    const float tone = std::sin(phase) + std::sin(3 * phase) / 5 + std::sin(5 * phase) / 12;
    s[i] = tone * NoteEnvelope(t, 0.004f, 0.08f, 0.3f, 0.18f, 0.05f);
  }
  return s;
}

// A round plucked bass.
Samples Bass(float hz, float length) {
  Samples s(std::size_t(SampleCount(length + 0.3f)));
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    phase += kTau * hz / kSampleRate;
    const float tone = std::sin(phase) + 0.45f * std::sin(2 * phase) * std::exp(-t / 0.15f) +
                       0.2f * std::sin(3 * phase) * std::exp(-t / 0.06f);
    s[i] = tone * NoteEnvelope(t, 0.005f, 0.25f, 0.55f, length * 0.85f, 0.05f);
  }
  return s;
}

Samples Kick() {
  Samples s(std::size_t(SampleCount(0.3)));
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    phase += kTau * (48 + 90 * std::exp(-t / 0.025f)) / kSampleRate;
    s[i] = std::sin(phase) * AttackDecay(t, 0.002f, 0.07f);
  }
  return s;
}

Samples Shaker(Rng& rng, float decay) {
  Samples s(std::size_t(SampleCount(decay * 6)));
  Biquad high = Biquad::Highpass(6000);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = high.Process(rng.Signed()) * AttackDecay(TimeOf(int(i)), 0.003f, decay);
  return s;
}

Samples Block() {
  Samples s(std::size_t(SampleCount(0.12)));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = TimeOf(int(i));
    s[i] = (std::sin(kTau * 1250 * t) + 0.4f * std::sin(kTau * 2900 * t)) *
           AttackDecay(t, 0.001f, 0.018f);
  }
  return s;
}

}  // namespace

Samples MenuMusic() {
  const int loop = SampleCount(kBars * kBeatsPerBar * kBeat);
  Samples mix(std::size_t(loop + SampleCount(2.0)));
  Samples lead(mix.size());
  Rng rng(0x70E5ULL);
  const Samples kick = Kick(), block = Block();
  auto at = [](float beats) { return SampleCount(beats * kBeat); };

  for (int b = 0; b < kBars; ++b) {
    const Bar& bar = kSong[b];
    const float bar_start = float(b * kBeatsPerBar);
    for (int half = 0; half < 2; ++half) {
      const float h = bar_start + 2.0f * half;
      // Oom: bass on the beat, with a bounce up the octave on its off-beat.
      const float root = MidiToHz(float(Note(bar.bass[half])));
      MixAt(mix, Bass(root, 0.8f * kBeat), at(h), 0.55f);
      MixAt(mix, Bass(root * 2, 0.35f * kBeat), at(h + 1.5f), 0.25f);
      // Pah: the chord on the after-beat.
      for (std::string_view n : bar.chord[half])
        if (!n.empty()) MixAt(mix, Stab(MidiToHz(float(Note(n)))), at(h + 1), 0.13f);
      MixAt(mix, kick, at(h), 0.5f);
      MixAt(mix, block, at(h + 1), 0.12f);
    }
    for (int e = 0; e < 8; ++e)
      MixAt(mix, Shaker(rng, e % 2 ? 0.03f : 0.018f), at(bar_start + e * 0.5f),
            e % 2 ? 0.1f : 0.05f);
    float beat = bar_start;
    for (const Step& step : bar.melody) {
      if (step.eighths == 0) break;
      const float length = step.eighths * 0.5f;
      if (!step.note.empty())
        MixAt(lead, Lead(MidiToHz(float(Note(step.note))), length * kBeat), at(beat), 0.42f);
      beat += length;
    }
  }
  // A dotted-eighth echo on the melody gives it some air.
  const int delay = at(0.75f);
  for (std::size_t i = std::size_t(delay); i < lead.size(); ++i) lead[i] += 0.28f * lead[i - delay];
  lead.resize(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += lead[i];

  FoldTail(mix, loop);
  Normalize(mix, 0.78f);
  return mix;
}

}  // namespace art
