#include "platform/replay/replay_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/replay/replay_encoder.h"

namespace replay {
namespace {

[[noreturn]] void Damaged(const std::string& why) {
  throw ReplayError(ReplayError::Kind::Damaged, "this replay is damaged: " + why);
}

// The bytes ran out inside a record (or the header); the records reader turns it into where the
// last whole record ends.
struct CutShort {};

// Thrown by the records reader: the file ends inside the record that starts at `record_start`.
struct CutInsideRecord {
  std::size_t record_start;
};

class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ == bytes_.size(); }
  std::size_t Position() const { return pos_; }

  // The same cursor over the bytes before `end` only.
  Cursor EndingAt(std::size_t end) const {
    Cursor shorter(bytes_.substr(0, end));
    shorter.pos_ = pos_;
    return shorter;
  }

  std::uint8_t Byte() {
    if (AtEnd()) throw CutShort{};
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }

  std::uint32_t U32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return value;
  }

  // An unsigned LEB128 number of at most `limit`.
  std::uint64_t Varint(std::uint64_t limit) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 56) Damaged("a number is too long");
      const std::uint8_t byte = Byte();
      value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) break;
    }
    if (value > limit) Damaged("a count is out of range");
    return value;
  }

  std::int64_t Count() { return static_cast<std::int64_t>(Varint(kMaxCount)); }

  std::int64_t Signed() {
    const std::uint64_t zigzag = Varint(static_cast<std::uint64_t>(kMaxCount) * 2);
    return static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
  }

  std::string_view Take(std::size_t size) {
    if (bytes_.size() - pos_ < size) throw CutShort{};
    const std::string_view taken = bytes_.substr(pos_, size);
    pos_ += size;
    return taken;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

void ReadHeader(Cursor& in, std::string_view bytes, std::string_view game_version, Replay& out) {
  const std::string_view name(kFormatName, sizeof kFormatName - 1);
  if (bytes.substr(0, name.size()) != name) {
    throw ReplayError(ReplayError::Kind::NotReplay, "this file is not a Pondix replay");
  }
  try {
    in.Take(name.size());
    const std::uint8_t low = in.Byte();
    const std::uint16_t format = static_cast<std::uint16_t>(low | (in.Byte() << 8));
    if (format != kFormatVersion) {
      throw ReplayError(ReplayError::Kind::OtherVersion, kOtherVersionMessage);
    }
    const std::uint8_t length = in.Byte();
    out.game_version = std::string(in.Take(length));
  } catch (const CutShort&) {
    Damaged("it is cut off inside its header");
  }
  if (out.game_version != game_version) {
    throw ReplayError(ReplayError::Kind::OtherVersion, kOtherVersionMessage);
  }
}

// How many records of each kind a file holds, so that the second pass allocates each list once,
// at its exact size.
struct Counts {
  std::size_t seeds = 0, keys = 0, answers = 0, checksums = 0, game_starts = 0;
};

// Reads the records after the header. The first pass (`out` null) checks them and counts them;
// the second fills `out`, whose lists were sized by the first.
void ReadRecords(Cursor in, Counts& counts, Replay* out) {
  std::int64_t read = 0;
  std::int64_t checked = 0;
  std::int64_t last_start = 0;
  std::optional<std::int64_t> end_frame, watch_from;
  while (!in.AtEnd()) {
    if (end_frame) Damaged("it goes on after its end");
    const std::size_t record_start = in.Position();
    try {
      const char record = static_cast<char>(in.Byte());
      switch (record) {
        case tag::kSeed: {
          const std::uint32_t seed = in.U32();
          ++counts.seeds;
          if (out) out->seeds.push_back(seed);
          break;
        }
        case tag::kKeys: {
          const std::int64_t step = in.Count();
          if (step < 1 || read + step > kMaxCount) Damaged("its key reads go backwards");
          read += step;
          const std::uint64_t held = in.Varint(0xffff);
          if (held > 0x7ff) Damaged("it holds keys the game does not use");
          ++counts.keys;
          if (out) out->keys.push_back({read, static_cast<std::uint16_t>(held)});
          break;
        }
        case tag::kAnswer: {
          const std::size_t size = static_cast<std::size_t>(in.Varint(kMaxAnswerBytes));
          const std::string_view answer = in.Take(size);
          if (++counts.answers > kMaxAnswers) Damaged("it holds more answers than a session can");
          if (out) out->answers.emplace_back(answer);
          break;
        }
        case tag::kChecksum: {
          const std::int64_t step = in.Count();
          if (step < 1) Damaged("its checks go backwards");
          if (step > kCheckFrames) Damaged("its checks are too far apart");
          checked += step;
          const std::uint32_t value = in.U32();
          ++counts.checksums;
          if (out) out->checksums.push_back({checked, value});
          break;
        }
        case tag::kGameStart: {
          const std::int64_t frame = in.Count();
          if (counts.game_starts > 0 && frame <= last_start) Damaged("its games go backwards");
          last_start = frame;
          ++counts.game_starts;
          if (out) out->game_starts.push_back(frame);
          break;
        }
        case tag::kWatchFrom:
          watch_from = in.Count();
          break;
        case tag::kSummary: {
          GameSummary summary;
          summary.score = in.Signed();
          summary.energy = in.Signed();
          summary.frames = in.Count();
          if (out) out->summary = summary;
          break;
        }
        case tag::kEnd: {
          end_frame = in.Count();
          if (*end_frame != checked) Damaged("it does not check its last frame");
          break;
        }
        default:
          Damaged("it holds a record of an unknown kind");
      }
    } catch (const CutShort&) {
      throw CutInsideRecord{record_start};
    }
  }
  // A recording cut short ends at its last check; a finished one at its last frame, which is
  // checked. A kept game is watched from a frame before that.
  if (watch_from && *watch_from > checked) Damaged("it starts after its end");
  if (out) {
    out->end_frame = end_frame;
    out->watch_from = watch_from;
  }
}

struct FileCloser {
  int fd;
  ~FileCloser() { close(fd); }
};

// Why what lies at a name of type `mode` is no replay file.
std::string NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a regular file";
}

}  // namespace

Replay ReadReplay(std::string_view bytes, std::string_view game_version) {
  if (bytes.size() > kMaxFileBytes) Damaged("it is larger than any recording can be");
  Replay out;
  Cursor in(bytes);
  ReadHeader(in, bytes, game_version, out);

  // A file that ends inside a record was cut short while it was written (a full disk, a killed
  // program): it is read as a recording that ends after its last whole record.
  Counts counts;
  try {
    ReadRecords(in, counts, nullptr);
  } catch (const CutInsideRecord& cut) {
    in = in.EndingAt(cut.record_start);
    counts = {};
    ReadRecords(in, counts, nullptr);
  }
  out.seeds.reserve(counts.seeds);
  out.keys.reserve(counts.keys);
  out.answers.reserve(counts.answers);
  out.checksums.reserve(counts.checksums);
  out.game_starts.reserve(counts.game_starts);
  Counts again;
  ReadRecords(in, again, &out);
  return out;
}

Replay ReadReplayFile(const std::filesystem::path& file, std::string_view game_version) {
  // Opened without blocking: a named pipe or a device must not hold the program up before it is
  // found to be no file.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw ReplayError(ReplayError::Kind::Unreadable, std::strerror(errno));
  const FileCloser closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0) throw ReplayError(ReplayError::Kind::Unreadable, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw ReplayError(ReplayError::Kind::Unreadable, NotAFile(st.st_mode));
  std::string bytes;
  // At most once the size of the file, however large it is.
  bytes.reserve(static_cast<std::size_t>(
      std::min<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size), kMaxFileBytes + 1)));
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw ReplayError(ReplayError::Kind::Unreadable, std::strerror(errno));
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > kMaxFileBytes) Damaged("it is larger than any recording can be");
  }
  return ReadReplay(bytes, game_version);
}

}  // namespace replay
