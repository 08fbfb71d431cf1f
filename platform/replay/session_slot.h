#pragma once

#include <filesystem>
#include <optional>

namespace replay {

// The file names of the recorded session and of the one before it in the replays folder.
inline constexpr char kCurrentReplay[] = "current.replay";
inline constexpr char kPreviousReplay[] = "previous.replay";

// The file a running copy of the game records its session in, no other copy's: the first of
// current.replay, current-2.replay, ... current-9.replay that no running copy holds and whose
// session can be kept, held for as long as this object lives (a lock on the file). What the file
// held, the session before, however it ended, moves first to the matching previous file
// (previous.replay, previous-2.replay, ...), one generation deep, and only then is the file
// emptied; this class alone does that move. A session that cannot be kept so (the previous file
// is read-only, the disk is full, the file is larger than a replay may be) stays where it is, and
// the next slot is taken instead.
class SessionSlot {
 public:
  static constexpr int kSlots = 9;

  // Takes a slot in `folder`. Says on standard error when a session cannot be kept (and stays),
  // when the file is not current.replay (and why), and when no file can be had at all.
  explicit SessionSlot(const std::filesystem::path& folder);
  ~SessionSlot();
  SessionSlot(const SessionSlot&) = delete;
  SessionSlot& operator=(const SessionSlot&) = delete;

  // The file to record in, empty; none when no slot could be had.
  const std::optional<std::filesystem::path>& File() const { return file_; }
  // Its open descriptor (read and write), -1 when there is none; it stays the slot's.
  int Descriptor() const { return fd_; }

 private:
  std::optional<std::filesystem::path> file_;
  int fd_ = -1;
};

// The names of slot `slot` (1 to kSlots): current.replay or current-N.replay, and its previous.
std::filesystem::path CurrentName(int slot);
std::filesystem::path PreviousName(int slot);

}  // namespace replay
