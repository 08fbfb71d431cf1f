#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rm {

// A worker program, started as a process of its own, that serves requests one at a time (see
// ServeRequests), so a crash, a hang or a runaway allocation inside it ends only that process.
// The program is spawned and exec'd, never forked from this process: it starts clean whatever
// threads this process runs, with the ordinary signal mask and no signal handlers of ours. One
// process serves every request until a request fails; after a failure the next request starts a
// new one.
//
// The worker is killed when the thread that started it ends: start it (by the constructor, or by
// a Run after a failure) on a thread that outlives its use, typically the owner's.
class IsolatedWorker {
 public:
  // Starts the program with these arguments and its end of a socket as descriptor
  // kWorkerSocket. silence_limit_ms: an answer that takes longer means a stuck worker; it is
  // stopped. Throws rm::Error when the program cannot be started.
  explicit IsolatedWorker(std::filesystem::path program, std::vector<std::string> arguments = {},
                          int silence_limit_ms = 20000);
  ~IsolatedWorker();
  IsolatedWorker(const IsolatedWorker&) = delete;
  IsolatedWorker& operator=(const IsolatedWorker&) = delete;

  // The worker's answer to the request. A failure it reports (its message), a crash, memory
  // exhaustion or a stuck worker is thrown here as rm::Error, the latter three named by what.
  // Starts a new worker first when none runs.
  std::vector<char> Run(const std::vector<char>& request, const std::string& what);

  // The process serving requests now; -1 when none runs, and the next request starts one.
  pid_t Child() const { return child_; }

 private:
  void Start();
  // Ends the worker: closes its socket and collects it, killing it first if asked. Returns its
  // wait status.
  int Stop(bool kill_first);

  std::filesystem::path program_;
  std::vector<std::string> arguments_;
  int silence_limit_ms_;
  pid_t child_ = -1;
  int socket_ = -1;
};

}  // namespace rm
