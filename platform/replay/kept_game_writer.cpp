#include "platform/replay/kept_game_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <system_error>

#include "platform/replay/replay_reader.h"
#include "settings/replace_file.h"

namespace replay {
namespace {

constexpr char kKeptLock[] = "kept.lock";

// Holds the folder's lock for kept games while it lives (none when it cannot be had: the files
// are still replaced whole, only the best one may then lose a race).
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& file)
      : fd_(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ < 0) return;
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);  // closing lets the lock go
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

void Replace(const std::filesystem::path& file, const std::string& bytes, const char* which) {
  try {
    settings::ReplaceFile(file, bytes, "kept game");
  } catch (const std::exception& e) {
    std::cerr << "pondix: cannot keep the " << which << " game: " << e.what() << "\n";
  }
}

}  // namespace

bool BetterGame(const GameSummary& candidate, const GameSummary& kept) {
  if (candidate.score != kept.score) return candidate.score > kept.score;
  if (candidate.energy != kept.energy) return candidate.energy > kept.energy;
  return candidate.frames < kept.frames;
}

KeptGameWriter::KeptGameWriter(std::filesystem::path folder, std::string game_version)
    : folder_(std::move(folder)), game_version_(std::move(game_version)) {
  try {
    thread_ = std::thread(&KeptGameWriter::Run, this);
  } catch (const std::system_error&) {
    // No thread to spare: Keep writes the files itself.
  }
}

KeptGameWriter::~KeptGameWriter() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void KeptGameWriter::Keep(std::string bytes, const GameSummary& summary) {
  if (!thread_.joinable()) {
    Write({std::move(bytes), summary});
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(bytes), summary});
  }
  changed_.notify_all();
}

void KeptGameWriter::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void KeptGameWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
    if (jobs_.empty()) return;  // stopping, with everything written
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    Write(job);
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

void KeptGameWriter::Write(const Job& job) {
  const FolderLock lock(folder_ / kKeptLock);
  Replace(folder_ / kLastReplay, job.bytes, "last");
  bool better = true;
  try {
    const Replay best = ReadReplayFile(folder_ / kBestReplay, game_version_);
    if (best.summary) better = BetterGame(job.summary, *best.summary);
  } catch (const ReplayError&) {
    // No best game yet, or one this version cannot play: this game takes its place.
  }
  if (better) Replace(folder_ / kBestReplay, job.bytes, "best");
}

}  // namespace replay
