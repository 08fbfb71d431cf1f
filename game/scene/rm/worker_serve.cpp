/*
 * Serves requests over one socket: ServeRequests first confines the process, then repeats a cycle
 * of receiving a length and that many bytes, calling the handler and sending one answer back. The
 * transfer helpers move a whole buffer or report failure, and a failed transfer ends the process,
 * so the loop never goes on from the middle of a message. An exception from the handler becomes an
 * answer of its own before the process ends.
 */
#include "game/scene/rm/worker_serve.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "base/write_all.h"
#include "game/scene/rm/worker_protocol.h"

namespace rm {

namespace {

// Caps the data size at what the process has now plus `extra`.
void LimitMemory(unsigned long long extra) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmData:", 0) != 0) continue;
    std::istringstream fields(line.substr(7));
    unsigned long long kilobytes = 0;
    if (fields >> kilobytes) {
      // The status line counts in units of 1024 bytes: 2000 there and an extra of 1000000 give a
      // cap of 3048000 bytes. Soft and hard limit are equal, so an unprivileged process cannot
      // raise the cap again.
      const rlimit limit{kilobytes * 1024 + extra, kilobytes * 1024 + extra};
      setrlimit(RLIMIT_DATA, &limit);
    }
    return;
  }
}

// Blocking transfers; false when the other side is gone.
bool SendAll(int fd, const char* data, std::size_t size) {
  return base::WriteAll(std::string_view(data, size),
                        [fd](const char* from, std::size_t count) {
                          return send(fd, from, count, MSG_NOSIGNAL);
                        })
      .Whole();
}

bool ReceiveAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = recv(fd, data, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the other side has closed, even in the middle of a message.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SendMessage(int fd, const std::vector<char>& bytes) {
  const std::uint64_t size = bytes.size();
  return SendAll(fd, reinterpret_cast<const char*>(&size), sizeof size) &&
         SendAll(fd, bytes.data(), bytes.size());
}

}  // namespace

unsigned long long ParseMemoryLimit(const char* text) {
  // strtoull would accept leading spaces and a sign, and turn "-1" into the largest value, so the
  // first character must be a digit.
  if (text == nullptr || *text < '0' || *text > '9') return 0;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0') return 0;
  return value;
}

void ServeRequests(const WorkerHandler& handler, unsigned long long memory_limit) {
  // A parent that dies while a request is under way takes the worker with it; a parent gone
  // before this line shows as the end of the socket at the first read.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  close_range(kWorkerSocket + 1, ~0u, 0);
  LimitMemory(memory_limit);
  const int fd = kWorkerSocket;
  for (;;) {
    std::uint64_t size = 0;
    if (!ReceiveAll(fd, reinterpret_cast<char*>(&size), sizeof size)) _exit(0);
    std::vector<char> request;
    std::vector<char> answer;
    bool failed = false;
    try {
      request.resize(size);
      if (!ReceiveAll(fd, request.data(), request.size())) _exit(0);
      answer = handler(request);
      answer.insert(answer.begin(), kWorkerDone);
    } catch (const std::bad_alloc&) {
      // bad_alloc must be caught ahead of its base std::exception; its answer is the outcome byte
      // alone, without text.
      answer.assign(1, kWorkerFailed);
      failed = true;
    } catch (const std::exception& error) {
      answer.assign(1, kWorkerFailed);
      answer.insert(answer.end(), error.what(), error.what() + std::strlen(error.what()));
      failed = true;
    } catch (...) {
      answer.assign(1, kWorkerFailed);
      failed = true;
    }
    if (!SendMessage(fd, answer)) _exit(0);
    if (failed) _exit(0);
  }
}

}  // namespace rm
