#include "platform/replay/kept_game_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <system_error>
#include <thread>

#include "platform/replay/replay_reader.h"
#include "settings/replace_file.h"

namespace replay {
namespace {

constexpr char kKeptLock[] = "kept.lock";
constexpr std::chrono::milliseconds kLockPoll{20};

// A file descriptor closed on destruction (closing lets a lock on it go).
struct OpenFile {
  int fd;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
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

KeptGameWriter::KeptGameWriter(std::filesystem::path folder, std::string game_version,
                               std::chrono::milliseconds lock_wait)
    : folder_(std::move(folder)), game_version_(std::move(game_version)), lock_wait_(lock_wait) {}

KeptGameWriter::~KeptGameWriter() {
  worker_.Wait();
}

void KeptGameWriter::Keep(std::string bytes, const GameSummary& summary) {
  worker_.Post([this, job = Job{std::move(bytes), summary}] { Write(job); });
}

void KeptGameWriter::Wait(const std::function<bool()>& give_up) {
  while (!worker_.WaitFor(kLockPoll)) {
    if (give_up && give_up()) giving_up_ = true;
  }
  giving_up_ = false;
}

std::string KeptGameWriter::Lock(int fd) const {
  if (fd < 0) return {};  // no lock to be had: the files are still replaced whole
  const auto deadline = std::chrono::steady_clock::now() + lock_wait_;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return {};
    if (errno != EWOULDBLOCK && errno != EINTR) return {};  // as when it cannot be opened
    if (giving_up_) return "the program was told to end meanwhile";
    if (std::chrono::steady_clock::now() >= deadline) {
      return "waited " + std::to_string(lock_wait_.count()) + " ms for it";
    }
    std::this_thread::sleep_for(kLockPoll);
  }
}

void KeptGameWriter::Write(const Job& job) {
  // Without the lock only the best game may lose a race with another copy; one that cannot be
  // had in time leaves this game unkept, rather than holding the program up.
  const std::filesystem::path lock_file = folder_ / kKeptLock;
  const OpenFile lock{open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)};
  if (const std::string why = Lock(lock.fd); !why.empty()) {
    std::cerr << "pondix: could not keep the game: another copy of Pondix holds " << lock_file
              << " (" << why << ")\n";
    return;
  }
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
