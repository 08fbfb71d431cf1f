/*
 * Turns a Replay held in memory back into the bytes of a replay file: the header, then the records
 * grouped by kind through a single encoder, then the optional records.
 */
#include "replay_forge.h"

#include "platform/replay/replay_encoder.h"

namespace check_test {

std::string EncodeReplay(const replay::Replay& r) {
  std::string out;
  replay::AppendHeader(out, r.game_version);
  replay::Encoder encoder;
  for (std::uint32_t seed : r.seeds) encoder.Seed(out, seed);
  for (const replay::KeyChange& change : r.keys) encoder.Keys(out, change.read, change.held);
  for (const std::string& answer : r.answers) encoder.Answer(out, answer);
  for (const replay::Checksum& check : r.checksums) encoder.Check(out, check.frame, check.value);
  for (std::int64_t start : r.game_starts) encoder.GameStart(out, start);
  // An empty optional writes nothing, so a replay whose end_frame was reset comes out without an
  // end record.
  if (r.watch_from) replay::AppendWatchFrom(out, *r.watch_from);
  if (r.summary) replay::AppendSummary(out, *r.summary);
  if (r.end_frame) replay::AppendEnd(out, *r.end_frame);
  return out;
}

}  // namespace check_test
