/*
 * Turns a session into the bytes of a replay file by appending tagged records to a caller's
 * string. The header comes first and the end record last, since the reader accepts nothing after
 * it. One `Encoder` must serve a whole file: it remembers the last key read and the last check,
 * from which the next steps are measured.
 */
#include "platform/replay/replay_encoder.h"

namespace replay {
namespace {

// Puts the sign in the lowest bit, so that small negative numbers stay short: 3 becomes 6 and -3
// becomes 5.
std::uint64_t ZigZag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

}  // namespace

// The low seven bits go first, with the top bit set while more follow: 300 gives 0xAC, 0x02. Zero
// still takes one byte.
void AppendVarint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

void AppendU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void AppendHeader(std::string& out, std::string_view game_version) {
  out.append(kFormatName, sizeof kFormatName - 1);
  out.push_back(static_cast<char>(kFormatVersion & 0xff));
  out.push_back(static_cast<char>(kFormatVersion >> 8));
  // The length has to fit in one byte.
  const std::string_view version = game_version.substr(0, 255);
  out.push_back(static_cast<char>(version.size()));
  out.append(version);
}

void Encoder::Seed(std::string& out, std::uint32_t seed) {
  out.push_back(tag::kSeed);
  AppendU32(out, seed);
}

void Encoder::Keys(std::string& out, std::int64_t read, std::uint16_t held) {
  out.push_back(tag::kKeys);
  // Reads 5 and 12 are written as 5 and 7; `read` must grow, as a negative step would wrap to a
  // huge number.
  AppendVarint(out, static_cast<std::uint64_t>(read - last_read_));
  AppendVarint(out, held);
  last_read_ = read;
}

void Encoder::Answer(std::string& out, std::string_view answer) {
  // The reader calls a file with a longer answer damaged.
  answer = answer.substr(0, kMaxAnswerBytes);
  out.push_back(tag::kAnswer);
  AppendVarint(out, answer.size());
  out.append(answer);
}

void Encoder::Check(std::string& out, std::int64_t frame, std::uint32_t value) {
  out.push_back(tag::kChecksum);
  // The reader refuses steps below 1 or above `kCheckFrames`.
  AppendVarint(out, static_cast<std::uint64_t>(frame - last_check_));
  AppendU32(out, value);
  last_check_ = frame;
}

void Encoder::GameStart(std::string& out, std::int64_t frame) {
  out.push_back(tag::kGameStart);
  AppendVarint(out, static_cast<std::uint64_t>(frame));
}

void AppendWatchFrom(std::string& out, std::int64_t frame) {
  out.push_back(tag::kWatchFrom);
  AppendVarint(out, static_cast<std::uint64_t>(frame));
}

void AppendSummary(std::string& out, const GameSummary& summary) {
  out.push_back(tag::kSummary);
  AppendVarint(out, ZigZag(summary.score));
  AppendVarint(out, ZigZag(summary.energy));
  AppendVarint(out, static_cast<std::uint64_t>(summary.frames));
}

void AppendKeptGameEnd(std::string& out, std::int64_t watch_from, const GameSummary& summary,
                       std::int64_t end_frame) {
  AppendWatchFrom(out, watch_from);
  AppendSummary(out, summary);
  AppendEnd(out, end_frame);
}

void AppendEnd(std::string& out, std::int64_t end_frame) {
  out.push_back(tag::kEnd);
  AppendVarint(out, static_cast<std::uint64_t>(end_frame));
}

std::string EncodeReplay(const Replay& r) {
  std::string out;
  AppendHeader(out, r.game_version);
  Encoder encoder;
  // Grouping the records by kind keeps the steps right, since each is measured within its own
  // kind.
  for (std::uint32_t seed : r.seeds) encoder.Seed(out, seed);
  for (const KeyChange& change : r.keys) encoder.Keys(out, change.read, change.held);
  for (const std::string& answer : r.answers) encoder.Answer(out, answer);
  for (const Checksum& check : r.checksums) encoder.Check(out, check.frame, check.value);
  for (std::int64_t start : r.game_starts) encoder.GameStart(out, start);
  if (r.watch_from) AppendWatchFrom(out, *r.watch_from);
  if (r.summary) AppendSummary(out, *r.summary);
  if (r.end_frame) AppendEnd(out, *r.end_frame);
  return out;
}

}  // namespace replay
