/*
 * Reads a recording from memory and, unless it is refused with a ReplayError, tests the order,
 * spacing and limits of its streams. The accepted recording is then encoded again and read back,
 * and the original bytes are read once more through a file. Both results are compared with the
 * first one, some streams by content and others by length.
 */
#include <string>

#include "fuzz_checks.h"
#include "fuzz_files.h"
#include "platform/replay/replay_encoder.h"
#include "platform/replay/replay_reader.h"

namespace fuzz {
namespace {

// The version the kept inputs were written for.
constexpr char kVersion[] = "1.0.0";

// Writes `r` again with the encoder.
std::string Encode(const replay::Replay& r) {
  // The header comes first, then each stream as a block: all seeds, then all keys, and so on. Any
  // interleaving in the input is lost, so the result is compared by stream and not byte for byte.
  std::string out;
  replay::AppendHeader(out, r.game_version);
  replay::Encoder encoder;
  for (std::uint32_t seed : r.seeds) encoder.Seed(out, seed);
  for (const replay::KeyChange& change : r.keys) encoder.Keys(out, change.read, change.held);
  for (const std::string& answer : r.answers) encoder.Answer(out, answer);
  for (const replay::Checksum& check : r.checksums) encoder.Check(out, check.frame, check.value);
  for (std::int64_t start : r.game_starts) encoder.GameStart(out, start);
  return out;
}

}  // namespace

void CheckReplayFile(Bytes bytes, const std::filesystem::path& folder) {
  const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  replay::Replay r;
  try {
    r = replay::ReadReplay(text, kVersion);
  } catch (const replay::ReplayError& error) {
    Require(std::string(error.what()).size() > 10, "a replay error without a reason");
    return;
  }
  // What was accepted holds the promises playback relies on.
  for (std::size_t i = 0; i < r.keys.size(); ++i) {
    // Eleven low bits may be set: 0x7ff passes and 0x800 fails.
    Require(r.keys[i].held <= 0x7ff, "a key change holds keys the game does not use");
    // Strictly rising from 1, so reads 1, 4, 4 fail at the third. Testing i == 0 first keeps i - 1
    // from wrapping.
    Require(r.keys[i].read >= 1 && (i == 0 || r.keys[i].read > r.keys[i - 1].read),
            "key reads do not go forward");
  }
  for (std::size_t i = 0; i < r.checksums.size(); ++i) {
    Require(
        r.checksums[i].frame >= 1 && (i == 0 || r.checksums[i].frame > r.checksums[i - 1].frame),
        "checks do not go forward");
    Require(r.checksums[i].frame <= r.LastFrame(), "a check after the last frame");
    // The first check is measured from frame 0, so it may come no later than kCheckFrames. The
    // test above has already shown that the frames rise, so the difference is positive.
    Require(r.checksums[i].frame - (i == 0 ? 0 : r.checksums[i - 1].frame) <= replay::kCheckFrames,
            "checks too far apart");
  }
  // Without an end frame nothing is required. With one, the last check must fall exactly on it, or
  // it must be 0 when there are no checks.
  Require(!r.end_frame ||
              (r.checksums.empty() ? *r.end_frame == 0 : r.checksums.back().frame == *r.end_frame),
          "a finished recording without a check of its last frame");
  Require(r.answers.size() <= replay::kMaxAnswers, "more answers than the limit");
  for (const std::string& answer : r.answers) {
    Require(answer.size() <= replay::kMaxAnswerBytes, "an answer longer than the limit");
  }
  Require(r.WatchFrom() <= r.LastFrame() || !r.watch_from, "watching starts after the end");

  // Written again, the streams read back the same.
  const replay::Replay again = replay::ReadReplay(Encode(r), kVersion);
  Require(again.seeds == r.seeds && again.answers == r.answers &&
              again.game_starts == r.game_starts && again.keys.size() == r.keys.size() &&
              again.checksums.size() == r.checksums.size(),
          "a replay written again reads back differently");

  // From a file, the same.
  const auto file = folder / "fuzz.replay";
  WriteBytes(file, bytes);
  const replay::Replay from_file = replay::ReadReplayFile(file, kVersion);
  Require(from_file.seeds == r.seeds && from_file.keys.size() == r.keys.size(),
          "the file reads differently from its bytes");
  std::filesystem::remove(file);
}

}  // namespace fuzz
