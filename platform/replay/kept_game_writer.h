#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "platform/replay/replay_data.h"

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
// "kept.lock", so the best game is the best of all of them, whichever ends last. A file that cannot
// be written is reported on standard error; the game goes on.
class KeptGameWriter {
 public:
  KeptGameWriter(std::filesystem::path folder, std::string game_version);
  // Writes what is still waiting, then ends the thread.
  ~KeptGameWriter();
  KeptGameWriter(const KeptGameWriter&) = delete;
  KeptGameWriter& operator=(const KeptGameWriter&) = delete;

  // Hands over a finished game's whole file; returns at once.
  void Keep(std::string bytes, const GameSummary& summary);

  // Waits until every game handed over is written.
  void Wait();

 private:
  struct Job {
    std::string bytes;
    GameSummary summary;
  };
  void Run();
  void Write(const Job& job);

  std::filesystem::path folder_;
  std::string game_version_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace replay
