// pondix-check: checks a recording as `pondix --verify` does, with the same rules and checks, and
// says what it found as one JSON object on standard output, for the board.
//   pondix-check [--data DIR] FILE
//   pondix-check --version
// Exit status 0: accepted; 1: refused (the object says why); 2: misuse.
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/check/check_verdict.h"
#include "game/scene/rm/x_file_import.h"
#include "game/shell/game_version.h"
#include "game/shell/run_session.h"
#include "platform/dialogs/end_signals.h"
#include "platform/replay/replay_reader.h"
#include "settings/places.h"

namespace {

constexpr int kRefusedExitCode = 1;
constexpr int kUsageExitCode = 2;

constexpr char kUsage[] =
    "Usage: pondix-check [--data DIR] FILE\n"
    "       pondix-check --version\n"
    "Plays the Pondix recording FILE through the game's rules, as pondix --verify does, and\n"
    "prints what it found as one JSON object. DIR is the folder of the game's art (by default\n"
    "the one the game itself uses). Exit status 0 when the recording is accepted, 1 when it is\n"
    "refused, 2 on a wrong command line.\n";

struct Arguments {
  bool version = false;
  bool help = false;
  std::optional<std::filesystem::path> data;
  std::filesystem::path file;
};

std::optional<Arguments> Parse(const std::vector<std::string>& words) {
  Arguments arguments;
  bool have_file = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--version") {
      arguments.version = true;
    } else if (word == "--help") {
      arguments.help = true;
    } else if (word == "--data" && i + 1 < words.size()) {
      arguments.data = words[++i];
    } else if (word == "--") {
      if (have_file || i + 2 != words.size()) return std::nullopt;
      arguments.file = words[++i];
      have_file = true;
    } else if (word.starts_with("-") || have_file) {
      return std::nullopt;
    } else {
      arguments.file = word;
      have_file = true;
    }
  }
  if (arguments.version || arguments.help) return arguments;
  if (!have_file) return std::nullopt;
  return arguments;
}

// Plays the recording read from `file` and judges it. Anything the game prints goes to standard
// error: standard output carries the verdict alone.
pondix::CheckVerdict Check(const Arguments& arguments, platform::EndSignals& signals) {
  const std::string version = pondix::GameVersion();
  replay::Replay recording;
  try {
    recording = replay::ReadReplayFile(arguments.file, version);
  } catch (const replay::ReplayError& error) {
    return pondix::RefuseUnread(error, version);
  }
  const settings::Places places = settings::PlacesOfThisProgram();
  // The game changes its current folder while it starts: a relative art folder is taken from
  // where the check was started.
  const std::filesystem::path data =
      arguments.data ? std::filesystem::absolute(*arguments.data) : places.data_directory;
  std::ostringstream end_output;
  pondix::CheckFindings findings;
  const int exit_code = pondix::Verify(
      recording, data, places.helper_directory / rm::kMeshReaderProgram, end_output,
      [&signals] { return signals.Requested(); }, &findings);
  return pondix::JudgeCheck(exit_code, end_output.str(), findings.best_game, findings.last_frame,
                            signals.Requested(), recording.summary.has_value());
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!arguments) {
    std::cerr << "pondix-check: a recording to check, and at most --data DIR, are expected\n"
              << kUsage;
    return kUsageExitCode;
  }
  if (arguments->help) {
    std::cout << kUsage;
    return 0;
  }
  if (arguments->version) {
    std::cout << "pondix-check " << pondix::GameVersion() << "\n";
    return 0;
  }
  std::ostream verdict_out(std::cout.rdbuf());
  std::cout.rdbuf(std::cerr.rdbuf());
  pondix::CheckVerdict verdict;
  try {
    // From here on SIGINT and SIGTERM end the check in order: it is then refused as stopped.
    platform::EndSignals signals;
    verdict = Check(*arguments, signals);
  } catch (const std::exception& e) {
    std::cerr << "pondix-check: " << e.what() << "\n";
    verdict.refusal = pondix::Refusal::Stopped;
    verdict.message = "The check of this recording could not run; send it again later.";
  }
  verdict_out << verdict.ToJson(pondix::GameVersion()).dump() << "\n" << std::flush;
  return verdict.refusal ? kRefusedExitCode : 0;
}
