/*
 * Runs base::WriteAll against a scripted writer and checks the byte count and error it reports, as
 * well as the bytes that reached the writer. Each case gives a chunk size and a list of steps, one
 * used up by each call. Once the steps run out, the writer goes on writing normally.
 */
#include "base/write_all.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// A writer that takes at most `chunk` bytes a call and follows a script of what each call does
// instead: interrupted, would block, fails, writes nothing.
struct ScriptedWriter {
  enum Step { kWrite, kInterrupted, kWouldBlock, kFails, kNothing };
  std::size_t chunk;
  std::vector<Step> script;
  std::string out;
  std::size_t calls = 0;

  long operator()(const char* data, std::size_t size) {
    const Step step = calls < script.size() ? script[calls] : kWrite;
    // Counted before the switch, so a failing step is used up too and the retry moves on to the
    // next one.
    ++calls;
    switch (step) {
      case kInterrupted:
        errno = EINTR;
        return -1;
      case kWouldBlock:
        errno = EAGAIN;
        return -1;
      case kFails:
        errno = ENOSPC;
        return -1;
      case kNothing:
        return 0;
      case kWrite:
        break;
    }
    const std::size_t taken = size < chunk ? size : chunk;
    out.append(data, taken);
    return static_cast<long>(taken);
  }
};

TEST(WriteAll, WritesEveryByteOrSaysWhereItStopped) {
  using W = ScriptedWriter;
  const std::string bytes = "0123456789abcdef";
  const struct {
    const char* name;
    std::size_t chunk;
    std::vector<W::Step> script;
    // Bytes taken before the stop: two chunks of 5 make 10 ahead of ENOSPC.
    std::size_t written;
    // Zero when all 16 bytes went out. A writer returning 0 sets no errno, so EIO has to come from
    // WriteAll.
    int error;
  } cases[] = {
      {"at once", 100, {}, 16, 0},
      {"in short writes", 3, {}, 16, 0},
      {"interrupted and blocked on the way",
       5,
       {W::kInterrupted, W::kWrite, W::kWouldBlock},
       16,
       0},
      {"disk full after two short writes", 5, {W::kWrite, W::kWrite, W::kFails}, 10, ENOSPC},
      {"nothing written", 5, {W::kWrite, W::kNothing}, 5, EIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    W writer{c.chunk, c.script, {}, 0};
    const base::Written result = base::WriteAll(
        bytes, [&writer](const char* data, std::size_t size) { return writer(data, size); });
    EXPECT_EQ(result.bytes, c.written);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.Whole(), c.error == 0);
    EXPECT_EQ(writer.out, bytes.substr(0, c.written)) << "bytes out of order or twice";
  }
}

}  // namespace
