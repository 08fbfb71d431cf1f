#pragma once

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace base {

// How a WriteAll went: how many bytes went out, and the error that stopped it (0: all did).
struct Written {
  std::size_t bytes = 0;
  int error = 0;
  bool Whole() const { return error == 0; }
};

// Writes every byte of `bytes` through `write_some`, which is given the bytes still to go (a
// pointer and a count) and returns how many it wrote, or -1 with errno set: a write, a pwrite at
// the right place, a send. A call interrupted by a signal (EINTR), or that would block (EAGAIN,
// for a caller whose write_some waits for room itself), is made again; any other failure, or a
// call that writes nothing, stops it (the latter as EIO).
template <class WriteSome>
Written WriteAll(std::string_view bytes, WriteSome&& write_some) {
  Written done;
  while (done.bytes < bytes.size()) {
    const auto n = write_some(bytes.data() + done.bytes, bytes.size() - done.bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) {
      done.error = n < 0 ? errno : EIO;
      return done;
    }
    done.bytes += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace base
