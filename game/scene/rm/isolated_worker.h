#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace rm {

// A child process that serves requests one at a time with a handler, so a crash, a hang or a
// runaway allocation inside the handler ends only the child. The child is started with the
// worker: made early, while the process is small, it costs far less than a fork per request from
// a process that has since grown (a GL context and its threads make every fork slow). One child
// serves every request until a request fails; after a failure the next request starts a new one.
class IsolatedWorker {
 public:
  // Takes a request's bytes, returns the answer's bytes; may throw.
  using Handler = std::function<std::vector<char>(const std::vector<char>& request)>;

  // Starts the child. silence_limit_ms: an answer that takes longer means a stuck handler; the
  // child is stopped. memory_limit: how much memory the child may take beyond what it starts
  // with. Throws rm::Error when no child can be started.
  explicit IsolatedWorker(Handler handler, int silence_limit_ms = 20000,
                          unsigned long long memory_limit = 1ull << 30);
  ~IsolatedWorker();
  IsolatedWorker(const IsolatedWorker&) = delete;
  IsolatedWorker& operator=(const IsolatedWorker&) = delete;

  // The handler's answer to the request, computed in the child. A failure of the handler (an
  // rm::Error or other exception: its message), a crash, memory exhaustion or a stuck handler
  // is thrown here as rm::Error, the latter three named by what.
  std::vector<char> Run(const std::vector<char>& request, const std::string& what);

  // The child serving requests now; -1 when none runs, and the next request starts one.
  pid_t Child() const { return child_; }

 private:
  void Start();
  // Ends the child: closes its socket and collects it, killing it first if asked. Returns its
  // wait status.
  int Stop(bool kill_first);

  Handler handler_;
  int silence_limit_ms_;
  unsigned long long memory_limit_;
  pid_t child_ = -1;
  int socket_ = -1;
};

}  // namespace rm
