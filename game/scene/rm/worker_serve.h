#pragma once

#include <functional>
#include <vector>

namespace rm {

// Takes a request's bytes, returns the answer's bytes; may throw.
using WorkerHandler = std::function<std::vector<char>(const std::vector<char>& request)>;

// The descriptor on which a worker program finds its end of the socket to its parent.
inline constexpr int kWorkerSocket = 3;

// The main loop of a worker program started by IsolatedWorker: serves the requests arriving on
// kWorkerSocket one at a time with handler until the parent closes its end, and then ends the
// process. The process first caps its data size at what it has now plus memory_limit (so a
// runaway allocation fails here rather than exhausting the machine), closes every other
// descriptor it inherited, and asks to be killed when the thread that started it ends. After a
// failed request the process ends: its state may be damaged, and the parent starts a new one.
[[noreturn]] void ServeRequests(const WorkerHandler& handler, unsigned long long memory_limit);

// The memory limit given to a worker program on its command line, in bytes; 0 when the text is
// not a plain whole number.
unsigned long long ParseMemoryLimit(const char* text);

}  // namespace rm
