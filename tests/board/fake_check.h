#pragma once

#include <filesystem>
#include <string>

#include "board/check_runner.h"

namespace board_test {

// A temporary folder, removed with everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A stand-in for pondix-check, a shell script in `folder` that answers as the real one does. The
// recording tells it what to answer, one word a line:
//   "score S energy E frames F"  accepts with that best game (version 1.0.0)
//   "refuse REASON"              refuses with that reason
//   "sleep N"                    sleeps N seconds first; "spin" burns processor time forever
//   "limits"                     answers with its own limits: score = ulimit -v, energy = -t
//   "where"                      prints the recording's path and mode as its end line
//   "garbage"                    writes something that is not JSON
board::CheckProgram FakeCheck(const std::filesystem::path& folder,
                              const std::string& version = "1.0.0");

// A recording for the stand-in check.
std::string Recording(long score, long energy, long frames, const std::string& salt = "");

}  // namespace board_test
