#include "game/scene/rm/x_file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "game/scene/rm/error.h"
#include "game/scene/rm/mesh_data_codec.h"
#include "game/scene/rm/x_file_guard.h"
#include "game/scene/rm/x_file_import.h"

namespace rm {

namespace {

// The bytes of the file at path, named file in messages.
std::vector<char> ReadWholeFile(const std::string& file, const std::filesystem::path& path) {
  auto fail = [&file](const std::string& cause) -> Error {
    return Error("cannot read mesh '" + file + "': " + cause);
  };
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
  if (in == nullptr) throw fail(std::strerror(errno));
  std::vector<char> bytes;
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  if (std::ferror(in.get())) throw fail(std::strerror(errno));
  if (bytes.empty()) throw fail("the file is empty");
  return bytes;
}

// How much memory the reader may take beyond what it starts with: far more than any mesh of the
// game needs, far less than a damaged count would ask for.
constexpr unsigned long long kReaderMemory = 1ull << 30;

}  // namespace

XFileImporter::XFileImporter(const std::filesystem::path& reader_program)
    : worker_(reader_program, {std::to_string(kReaderMemory)}) {}

XFileImporter::~XFileImporter() {
  StopReadingAhead();
}

void XFileImporter::Prefetch(const std::vector<std::string>& files) {
  {
    const std::lock_guard lock(mutex_);
    for (const std::string& file : files) {
      // A name that cannot be made absolute is simply not read ahead: its load reports the
      // trouble.
      std::error_code error;
      const std::filesystem::path path = std::filesystem::absolute(file, error);
      if (!error) ahead_.push_back({file, path, Ahead::State::kQueued, {}, nullptr});
    }
    if (thread_running_ || stopping_) return;
    thread_running_ = true;
  }
  reading_ahead_.Post([this] { ImportAhead(); });
}

void XFileImporter::ImportAhead() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const auto next = std::find_if(ahead_.begin(), ahead_.end(), [](const Ahead& ahead) {
      return ahead.state == Ahead::State::kQueued;
    });
    if (next == ahead_.end()) break;
    next->state = Ahead::State::kRunning;
    const std::string file = next->file;
    const std::filesystem::path path = next->path;
    lock.unlock();
    std::optional<MeshData> data;
    std::exception_ptr error;
    try {
      data = ImportNow(file, path, true);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (!data && !error) {
      // The reader failed on an earlier file and must be started anew, which is left to the
      // loads: this file and the rest are read when loaded.
      next->state = Ahead::State::kQueued;
      stopping_ = true;
      break;
    }
    if (data) next->data = std::move(*data);
    next->error = error;
    next->state = Ahead::State::kDone;
    done_.notify_all();
  }
  thread_running_ = false;
  done_.notify_all();
}

std::optional<MeshData> XFileImporter::ImportNow(const std::string& file,
                                                 const std::filesystem::path& path, bool ahead) {
  const std::vector<char> bytes = ReadWholeFile(file, path);
  CheckDeclaredCounts(bytes, file);
  std::unique_lock reader(worker_mutex_);
  if (worker_.Child() == -1) {
    // A reader ends with the thread that started it, so a new one is started only by the loads,
    // on the importer's owner's thread, never by the read-ahead thread, which ends first.
    if (ahead) return std::nullopt;
    reader.unlock();
    StopReadingAhead();
    reader.lock();
  }
  const std::vector<char> answer =
      worker_.Run(ImportRequest(bytes, file), "cannot read mesh '" + file + "'");
  reader.unlock();
  return DecodeMeshData(answer, file);
}

void XFileImporter::StopReadingAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  reading_ahead_.Wait();
}

MeshData XFileImporter::Import(const std::string& file) {
  std::error_code absolute_error;
  std::filesystem::path path = std::filesystem::absolute(file, absolute_error);
  if (absolute_error) path = file;
  std::unique_lock lock(mutex_);
  const auto ahead = std::find_if(ahead_.begin(), ahead_.end(),
                                  [&path](const Ahead& entry) { return entry.path == path; });
  if (ahead == ahead_.end()) {
    lock.unlock();
    return *ImportNow(file, path, false);
  }
  ++served_;
  done_.wait(lock, [&ahead] { return ahead->state != Ahead::State::kRunning; });
  if (ahead->state == Ahead::State::kQueued) {
    // Not started (or handed back): imported here rather than waiting for the files before it.
    ahead_.erase(ahead);
    lock.unlock();
    return *ImportNow(file, path, false);
  }
  MeshData data = std::move(ahead->data);
  const std::exception_ptr error = ahead->error;
  ahead_.erase(ahead);
  lock.unlock();
  if (error) std::rethrow_exception(error);
  return data;
}

int XFileImporter::PrefetchServed() const {
  const std::lock_guard lock(mutex_);
  return served_;
}

int XFileImporter::PrefetchWaiting() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(ahead_.size());
}

bool XFileImporter::PrefetchImporting() const {
  const std::lock_guard lock(mutex_);
  return std::any_of(ahead_.begin(), ahead_.end(),
                     [](const Ahead& ahead) { return ahead.state == Ahead::State::kRunning; });
}

}  // namespace rm
