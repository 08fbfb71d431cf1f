// A worker program for the worker tests: answers with the request's bytes reversed; the first
// byte of a request may ask for a failure or for facts about the worker process.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/scene/rm/error.h"
#include "game/scene/rm/worker_serve.h"

namespace {

// The lines of /proc/self/status that name the signal mask and the ignored signals.
std::vector<char> SignalLines() {
  std::ifstream status("/proc/self/status");
  std::string text;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0) text += line + "\n";
  }
  return {text.begin(), text.end()};
}

// The worker's open descriptors, one number a line.
std::vector<char> OpenDescriptors() {
  std::string text;
  DIR* folder = opendir("/proc/self/fd");
  const int own = dirfd(folder);
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own) continue;
    text += std::string(entry->d_name) + "\n";
  }
  closedir(folder);
  return {text.begin(), text.end()};
}

std::vector<char> Serve(const std::vector<char>& request) {
  if (!request.empty()) {
    switch (request.front()) {
      case 'E':
        throw rm::Error("cannot read mesh 'bad.x': refused");
      case 'C':
        raise(SIGSEGV);
        break;
      case 'M': {
        // Far beyond what the worker may take: the allocation fails here.
        std::vector<char> runaway(std::size_t{8} << 30, 1);
        return {runaway[12345]};
      }
      case 'H':
        for (;;) pause();
      case 'S':
        return SignalLines();
      case 'F':
        return OpenDescriptors();
      default:
        break;
    }
  }
  return std::vector<char>(request.rbegin(), request.rend());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  rm::ServeRequests(Serve, rm::ParseMemoryLimit(argv[1]));
}
