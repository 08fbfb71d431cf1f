#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace board {

// What a child process did: its standard output (at most the cap), and how it ended.
struct ChildResult {
  std::string output;
  bool started = false;
  bool exited = false;  // ended by exit, with `exit_code`
  int exit_code = 0;
  int signal = 0;  // ended by this signal
  bool timed_out = false;
  bool output_too_long = false;
};

struct ChildLimits {
  std::chrono::seconds processor_time{0};  // 0: none
  std::chrono::milliseconds wall_time{0};  // 0: none
  std::uint64_t memory_bytes = 0;          // 0: none
  std::size_t output_cap = 64 * 1024;
};

// Runs `argv` (argv[0] a path) in a process group of its own, standard input from /dev/null,
// standard error discarded, no other descriptors inherited. Past the wall time, or when it writes
// more than the cap, the whole group is killed.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildLimits& limits);

}  // namespace board
