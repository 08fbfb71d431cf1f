#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "board/storage.h"

namespace board {

// How the check program is run: where it is, the art folder it is given, and its limits.
struct CheckLimits {
  std::chrono::seconds processor_time{20};
  std::chrono::seconds wall_time{60};
  // Address space of the check process; 0 leaves it unlimited (a sanitizer build reserves
  // terabytes of address space it never uses and cannot start under a limit).
  std::uint64_t memory_bytes = 512ull << 20;
};

struct CheckProgram {
  std::filesystem::path path;
  std::filesystem::path data;  // empty: the check's own places
  std::filesystem::path temp;  // where the private folders of recordings are made
  CheckLimits limits;
};

// The check found a finished game: what the board ranks.
struct CheckAccepted {
  CheckedResult result;
  std::string end_line;
};

// The check refused the recording: its reason ("damaged", "version", "out_of_step", "no_game",
// "unreadable", "stopped", or "limits" when it ran out of time or memory) and a sentence.
struct CheckRefused {
  std::string reason;
  std::string message;
};

// The check itself could not be run, or said something the board cannot read: the board's fault,
// not the recording's. The words are for the operator's log.
struct CheckFailed {
  std::string words;
};

using CheckOutcome = std::variant<CheckAccepted, CheckRefused, CheckFailed>;

// Plays `recording` again in a child process: the bytes go to a private temporary file (a folder
// of its own, made with mkdtemp, the file created exclusively without following links), the
// program runs with limits on processor time and address space, is killed at the wall-clock limit
// with everything it started, and its one JSON object on standard output is read.
CheckOutcome RunCheck(const CheckProgram& program, const std::string& recording);

// The game version whose rules the check plays (`pondix-check --version`), which names the
// board's season. Throws std::runtime_error when the program does not answer as it should.
std::string CheckVersion(const CheckProgram& program);

// Reads the check's answer: its exit status and its standard output. Exposed for tests.
CheckOutcome ReadCheckAnswer(bool exited_zero, const std::string& output);

}  // namespace board
