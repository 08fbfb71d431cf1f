/*
 * Gives each shell test a private working folder, a settings file and a set of platform doubles,
 * then runs the game on them and reports how it ended. The folder must exist before the doubles
 * are made, because they are given the path of the settings file in it. Two helpers swap the
 * doubles for new ones, so they belong before any other preparation of a test.
 */
#include "shell_fixture.h"

#include <unistd.h>

#include <fstream>

#include "game/frame/loop_switch.h"
#include "game/shell/frm_game.h"
#include "game/shell/run_program.h"

namespace pondix::testing {
namespace {

// Counted for each set of doubles, so every place that makes new ones has to set the limit again.
constexpr int64_t kClockReadLimit = 1000000;

std::filesystem::path MakeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pondix-shell-XXXXXX").string();
  // mkdtemp fills in the six X's in place, so afterwards pattern holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temp folder");
  return pattern;
}

}  // namespace

std::string SettingsFile(bool fullscreen, int width, int height, bool music, bool filtering,
                         bool flat, int frame_delay) {
  auto flag = [](bool on) { return std::string(on ? "TRUE" : "FALSE") + "\r\n"; };
  return flag(fullscreen) + std::to_string(width) + "\r\n" + std::to_string(height) + "\r\n" +
         flag(music) + flag(filtering) + flag(flat) + std::to_string(frame_delay) + "\r\n";
}

void ShellTest::SetUp() {
  saved_folder_ = std::filesystem::current_path();
  work_ = MakeTempFolder();
  std::filesystem::current_path(work_);
  WriteSettings(SettingsFile(false, 640, 480, true, true, false, 0));
  doubles_ = std::make_unique<platform::DoublePlatform>(PONDIX_BIN_DIR, work_ / "pondix.cfg");
  // A game that never ends would hang the suite: end it with a failure instead.
  doubles_->clock.LimitReads(kClockReadLimit);
}

void ShellTest::TearDown() {
  // Leave the working folder before deleting it; a failed clean-up is ignored rather than failing
  // the test.
  std::filesystem::current_path(saved_folder_);
  std::error_code ignored;
  std::filesystem::remove_all(work_, ignored);
  if (!program_copy_.empty()) std::filesystem::remove_all(program_copy_, ignored);
}

void ShellTest::WriteSettings(const std::string& bytes) {
  // Binary mode keeps the CR LF pairs as given, and the temporary stream closes at the end of the
  // statement, so the bytes are written before the game reads them.
  std::ofstream(work_ / "pondix.cfg", std::ios::binary) << bytes;
}

void ShellTest::UseProgramFolderWithout(const std::string& file) {
  program_copy_ = MakeTempFolder();
  for (const auto& entry : std::filesystem::directory_iterator(PONDIX_BIN_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == file || !entry.is_regular_file()) continue;
    std::filesystem::copy_file(entry.path(), program_copy_ / name);
  }
  // Replaces the doubles: whatever was scripted on the old ones is lost, and a Game must be
  // created after this call.
  doubles_ = std::make_unique<platform::DoublePlatform>(program_copy_, work_ / "pondix.cfg");
  doubles_->clock.LimitReads(kClockReadLimit);
}

void ShellTest::UseMeshReader(const std::filesystem::path& program) {
  doubles_ =
      std::make_unique<platform::DoublePlatform>(PONDIX_BIN_DIR, work_ / "pondix.cfg", program);
  doubles_->clock.LimitReads(kClockReadLimit);
}

int ShellTest::RunProgram() {
  return pondix::RunProgram(doubles_->Services());
}

int ShellTest::RunLoad(Game& game) {
  try {
    frmGame_Load(game);
  } catch (const ProgramEnd& end) {
    return end.exit_code;
  } catch (const platform::ClockExhausted&) {
    return -1;
  }
}

std::vector<std::string> ShellTest::WindowChanges(const std::vector<std::string>& prefixes) const {
  std::vector<std::string> lines;
  for (const std::string& change : doubles_->window.Changes()) {
    for (const std::string& prefix : prefixes) {
      if (change.starts_with(prefix)) {
        lines.push_back(change);
        // A line that matches two prefixes is still listed once, and the lines keep the order of
        // the log.
        break;
      }
    }
  }
  return lines;
}

}  // namespace pondix::testing
