#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/replay/replay_data.h"
#include "base/worker_thread.h"

namespace replay {

// The file names of the kept games in the replays folder.
inline constexpr char kLastReplay[] = "last.replay";
inline constexpr char kBestReplay[] = "best.replay";

// True when `candidate` beats `kept`: a higher score, on a tie more energy left, then shorter.
bool BetterGame(const GameSummary& candidate, const GameSummary& kept);

// Keeps finished games in a replays folder: each as the last game, and as the best game when it
// beats the one kept. The files are written and put on the disk by a thread of its own, so the
// game never waits for the disk; each is replaced whole (a reader sees the old file or the new
// one). Copies of the game running side by side take turns through a lock on the folder's
// "kept.lock", so the best game is the best of all of them, whichever ends last; a game waits for
// that lock at most `lock_wait` (another copy stuck holding it cannot hold this one up for ever),
// and is then not kept. A file that cannot be written, and a game not kept, are reported on
// standard error; the game goes on.
class KeptGameWriter {
 public:
  static constexpr std::chrono::milliseconds kLockWait{10'000};

  KeptGameWriter(std::filesystem::path folder, std::string game_version,
                 std::chrono::milliseconds lock_wait = kLockWait);
  // Writes what is still waiting (each game waiting for the lock at most `lock_wait`).
  ~KeptGameWriter();
  KeptGameWriter(const KeptGameWriter&) = delete;
  KeptGameWriter& operator=(const KeptGameWriter&) = delete;

  // Hands over a finished game's whole file; returns at once.
  void Keep(std::string bytes, const GameSummary& summary);

  // Waits until every game handed over is written or given up. Once `give_up` says so (the
  // program was told to end), the games still waiting for the lock are not kept, and it returns.
  void Wait(const std::function<bool()>& give_up = {});

 private:
  struct Job {
    std::string bytes;
    GameSummary summary;
  };
  void Write(const Job& job);
  // Takes the lock on the open `fd`; when it cannot before the deadline or the giving up, says
  // why. Empty when it was taken (or there is no lock to take).
  std::string Lock(int fd) const;

  std::filesystem::path folder_;
  std::string game_version_;
  std::chrono::milliseconds lock_wait_;
  std::atomic<bool> giving_up_{false};
  base::WorkerThread worker_;  // last: its jobs use the members above
};

}  // namespace replay
