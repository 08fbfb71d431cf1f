/*
 * Turns a recording into a verdict by running the check program on a temporary copy of it.
 * RunCheck writes the copy, runs the child and sorts the ways it can end; only a child that exited
 * by itself has its output passed to ReadCheckAnswer. Failures to make the copy or start the
 * program come back as CheckFailed, while CheckVersion throws instead.
 */
#include "board/check_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "board/child_process.h"

namespace board {
namespace {

// A private folder holding the recording for one check, removed with it.
class PrivateRecording {
 public:
  PrivateRecording(const std::filesystem::path& temp, const std::string& bytes) {
    // mkdtemp writes the chosen name over the X's, so it needs a string of its own to change.
    std::string pattern = (temp / "pondix-board-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    file_ = folder_ / "recording.replay";
    int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot make the temporary recording");
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where the last call stopped.
    while (done < bytes.size()) {
      ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) {
        close(fd);
        throw std::runtime_error("cannot write the temporary recording");
      }
      done += static_cast<std::size_t>(n);
    }
    close(fd);
  }
  ~PrivateRecording() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

// The output cap is not set here, so the child keeps the default of 64 KiB.
ChildLimits LimitsOf(const CheckLimits& l) {
  ChildLimits c;
  c.processor_time = l.processor_time;
  c.wall_time = l.wall_time;
  c.memory_bytes = l.memory_bytes;
  return c;
}

}  // namespace

// The exit status chooses which fields are expected: zero needs version and best, anything else
// needs error and message. Exit 1 with error "damaged" thus becomes a CheckRefused with that
// reason, but exit 0 with the same object becomes CheckFailed, because best is missing.
CheckOutcome ReadCheckAnswer(bool exited_zero, const std::string& output) {
  nlohmann::json answer = nlohmann::json::parse(output, nullptr, false);
  if (answer.is_discarded() || !answer.is_object())
    return CheckFailed{"the check's answer is not a JSON object"};
  try {
    if (exited_zero) {
      const auto& best = answer.at("best");
      CheckAccepted accepted;
      accepted.result.season = answer.at("version").get<std::string>();
      accepted.result.score = best.at("score").get<std::int64_t>();
      accepted.result.energy = best.at("energy").get<std::int64_t>();
      accepted.result.frames = best.at("frames").get<std::int64_t>();
      accepted.end_line = answer.value("end_line", "");
      if (accepted.result.season.empty()) return CheckFailed{"the check named no version"};
      return accepted;
    }
    return CheckRefused{answer.at("error").get<std::string>(),
                        answer.at("message").get<std::string>()};
  } catch (const nlohmann::json::exception& e) {
    // A field of the wrong type ends here as well as an absent one.
    return CheckFailed{std::string("the check's answer lacks a field: ") + e.what()};
  }
}

CheckOutcome RunCheck(const CheckProgram& program, const std::string& recording) {
  // Declared outside the try so that the recording outlives it: the folder must stay until the
  // child has finished reading.
  std::optional<PrivateRecording> file;
  try {
    file.emplace(program.temp, recording);
  } catch (const std::exception& e) {
    return CheckFailed{e.what()};
  }
  std::vector<std::string> argv{program.path.string()};
  if (!program.data.empty()) {
    argv.push_back("--data");
    argv.push_back(program.data.string());
  }
  argv.push_back(file->file().string());
  ChildResult child = RunChild(argv, LimitsOf(program.limits));
  if (!child.started) return CheckFailed{"cannot start the check"};
  // BecomeChild exits with 127 when it cannot set up or execute the program, and has then written
  // nothing.
  if (child.exited && child.exit_code == 127 && child.output.empty())
    return CheckFailed{"the check program " + program.path.string() + " could not be run"};
  // Out of time, or out of memory (an allocation past the limit aborts or faults): the
  // recording asks for more than any game needs.
  const bool memory_fault =
      program.limits.memory_bytes > 0 &&
      (child.signal == SIGSEGV || child.signal == SIGABRT || child.signal == SIGBUS);
  if (child.timed_out || child.signal == SIGXCPU || child.signal == SIGKILL || memory_fault)
    return CheckRefused{"limits",
                        "The board could not play this recording to its end within its limits "
                        "of time and memory."};
  if (child.output_too_long) return CheckFailed{"the check wrote too much"};
  if (!child.exited)
    return CheckFailed{"the check ended by signal " + std::to_string(child.signal)};
  return ReadCheckAnswer(child.exit_code == 0, child.output);
}

std::string CheckVersion(const CheckProgram& program) {
  ChildLimits limits = LimitsOf(program.limits);
  ChildResult child = RunChild({program.path.string(), "--version"}, limits);
  constexpr std::string_view kPrefix = "pondix-check ";
  // Without a newline, find gives npos and the whole output is taken as the line.
  std::string line = child.output.substr(0, child.output.find('\n'));
  // A child that never started has exited false, so it is caught here too. A line "pondix-check
  // 1.2" gives "1.2"; the prefix with nothing after it is refused.
  if (!child.exited || child.exit_code != 0 || line.substr(0, kPrefix.size()) != kPrefix ||
      line.size() == kPrefix.size())
    throw std::runtime_error("the check program " + program.path.string() +
                             " did not give its version (pondix-check --version)");
  return line.substr(kPrefix.size());
}

}  // namespace board
