#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/worker_thread.h"
#include "platform/replay/replay_data.h"
#include "platform/replay/replay_encoder.h"
#include "platform/replay/session_slot.h"

namespace replay {

// The recording of the running session: kept whole in memory (for the kept games) and appended to
// each of its files at every Flush, whole records only, so a file cut off by a killed program still
// plays up to its last flush, and a write that fails part way (a full disk) is taken back to the
// record before it; every tenth flush also has the files put on the disk, by a thread of
// their own, so the game's frames never wait for the disk. A file that cannot be written is
// reported once on standard error and left; the game never notices.
class SessionRecorder {
 public:
  explicit SessionRecorder(std::string game_version);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Starts the file `file` afresh (made 0600, replacing what was there) with the session so far.
  // Returns false, having said why on standard error, when it cannot be made.
  bool AddFile(const std::filesystem::path& file);

  // Records the session also in the file `slot` holds (emptied by the slot), through a descriptor
  // of its own. Returns false, having said why on standard error, when the slot has no file.
  bool AddSessionFile(const SessionSlot& slot);

  void Seed(std::uint32_t seed);
  void Keys(std::int64_t read, std::uint16_t held);
  void Answer(std::string_view answer);
  void Check(std::int64_t frame, std::uint32_t value);
  void GameStart(std::int64_t frame);

  // Writes what was recorded since the last flush to every file.
  void Flush();

  // Ends every file with the session's last frame and the checksum of the game state then;
  // nothing is recorded after this.
  void Finish(std::int64_t end_frame, std::uint32_t checksum);

  // The whole file of a game kept from this session: everything recorded so far, then the check
  // of its last frame, the game's start (where watching begins), its summary and its end.
  std::string KeptGame(std::int64_t start_frame, const GameSummary& summary, std::int64_t end_frame,
                       std::uint32_t checksum) const;

  // Whether the recording reached the longest a replay may be and ended there (it then holds
  // the session up to its last check; games after that are not kept).
  bool Full() const { return full_; }

  // Every byte of the session's file so far.
  const std::string& Bytes() const { return bytes_; }

 private:
  struct Sink {
    std::filesystem::path file;
    int fd = -1;
    std::size_t written = 0;  // bytes in the file, whole records
  };
  static constexpr int kFlushesPerSync = 10;
  // Room kept below the cap for the records that close a file.
  static constexpr std::size_t kClosingBytes = 64;

  // Whether a record of about `bytes` still fits; when it does not, the recording is full.
  bool Fits(std::size_t bytes);

  // Takes the open file `fd` as one more file to record in and writes the session so far to it.
  bool Start(const std::filesystem::path& file, int fd);
  void SyncFiles();
  // Has the files put on the disk by the syncing thread (or here when it could not be started).
  void RequestSync();
  void Write(Sink& sink, std::string_view bytes);

  Encoder encoder_;
  std::string bytes_;
  std::size_t flushed_ = 0;  // bytes_ up to here are in every file
  std::size_t checked_ = 0;  // bytes_ up to here end with a check (or the header)
  int flushes_ = 0;
  std::vector<Sink> sinks_;
  bool finished_ = false;
  bool full_ = false;

  // The syncing thread's own copies of the files' descriptors, which a failed write never closes.
  std::vector<int> sync_fds_;
  base::WorkerThread syncer_;  // last: started once everything above exists
};

}  // namespace replay
