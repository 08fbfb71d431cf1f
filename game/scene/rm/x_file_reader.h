#pragma once

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/worker_thread.h"
#include "game/scene/rm/isolated_worker.h"
#include "game/scene/rm/mesh_builder.h"
#include "game/scene/rm/mesh_importer.h"

namespace rm {

// The .x importer is not proof against every damaged file, so it runs in a reader program of its
// own (see IsolatedWorker), started when the importer is made and serving every file read
// through it; after a failure the next load starts a new one. Files named ahead of time are sent
// to the reader by a thread of this process while the caller goes on. Loads and the destruction
// belong to the thread that made the importer.
class XFileImporter : public MeshImporter {
 public:
  // reader_program: the mesh reader (kMeshReaderProgram in the programs' helper folder). Throws
  // rm::Error when it cannot be started.
  explicit XFileImporter(const std::filesystem::path& reader_program);
  // Waits for the import under way, if any.
  ~XFileImporter();
  XFileImporter(const XFileImporter&) = delete;
  XFileImporter& operator=(const XFileImporter&) = delete;

  // Starts importing these files (relative to the current directory) one after the other in the
  // background, so the reader parses them while the caller does other work. The next Import of
  // each takes the result, or the failure, found then; a file named twice is imported twice.
  void Prefetch(const std::vector<std::string>& files) override;

  // Geometry and materials of the file (relative to the current directory), without textures;
  // throws rm::Error naming the file.
  MeshData Import(const std::string& file) override;

  // For tests: imports of files named ahead so far, files named ahead not yet imported, and
  // whether the reader is importing one of them now.
  int PrefetchServed() const;
  int PrefetchWaiting() const;
  bool PrefetchImporting() const;

 private:
  struct Ahead {
    std::string file;            // as named, for messages
    std::filesystem::path path;  // absolute, so a later change of directory does not matter
    enum class State { kQueued, kRunning, kDone } state = State::kQueued;
    MeshData data;
    std::exception_ptr error;
  };
  // Reads the file and has the reader import it. ahead: called by the prefetch thread, which
  // gets nothing when the reader must first be started anew (which only a load may do).
  std::optional<MeshData> ImportNow(const std::string& file, const std::filesystem::path& path,
                                    bool ahead);
  void ImportAhead();       // the read-ahead job, on reading_ahead_
  void StopReadingAhead();  // ends reading ahead for good; files not yet read are read when loaded

  IsolatedWorker worker_;
  std::mutex worker_mutex_;   // the reader serves one request at a time
  mutable std::mutex mutex_;  // guards what follows
  std::condition_variable done_;
  std::list<Ahead> ahead_;       // in the order given, until taken
  bool thread_running_ = false;  // a read-ahead job is handed over or under way
  bool stopping_ = false;
  int served_ = 0;
  base::WorkerThread reading_ahead_;  // last: its jobs use the members above
};

}  // namespace rm
