#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/replay/replay_data.h"

namespace replay {

// Appends the records of a replay file to `out`. Each record is a tag byte and its fields;
// numbers are unsigned LEB128 ("varint"), signed ones zigzag-coded first, seeds and checksums four
// bytes little-endian. Counts that grow (frames, key reads) are written as the step from the
// previous record of their kind, so a record mostly takes a few bytes.
namespace tag {
inline constexpr char kSeed = 'S';       // u32 seed
inline constexpr char kKeys = 'K';       // varint reads since the last change, varint held keys
inline constexpr char kAnswer = 'A';     // varint length, the text
inline constexpr char kChecksum = 'C';   // varint frames since the last checksum, u32 checksum
inline constexpr char kGameStart = 'P';  // varint frame
inline constexpr char kWatchFrom = 'W';  // varint frame
inline constexpr char kSummary = 'G';    // zigzag score, zigzag energy, varint frames
inline constexpr char kEnd = 'E';        // varint frame; the last record of a finished file
}  // namespace tag

void AppendHeader(std::string& out, std::string_view game_version);
void AppendVarint(std::string& out, std::uint64_t value);
void AppendU32(std::string& out, std::uint32_t value);

// Keeps the running counts the step-coded records need.
class Encoder {
 public:
  void Seed(std::string& out, std::uint32_t seed);
  void Keys(std::string& out, std::int64_t read, std::uint16_t held);
  void Answer(std::string& out, std::string_view answer);
  void Check(std::string& out, std::int64_t frame, std::uint32_t value);
  void GameStart(std::string& out, std::int64_t frame);

  // The frame of the last check written, 0 before the first.
  std::int64_t LastCheck() const { return last_check_; }

 private:
  std::int64_t last_read_ = 0;
  std::int64_t last_check_ = 0;
};

// The closing records of a kept game: where watching starts, the summary, the end.
void AppendWatchFrom(std::string& out, std::int64_t frame);
void AppendSummary(std::string& out, const GameSummary& summary);
void AppendKeptGameEnd(std::string& out, std::int64_t watch_from, const GameSummary& summary,
                       std::int64_t end_frame);
void AppendEnd(std::string& out, std::int64_t end_frame);

// A whole replay written record by record, as the game writes one: ReadReplay's inverse.
std::string EncodeReplay(const Replay& replay);

}  // namespace replay
