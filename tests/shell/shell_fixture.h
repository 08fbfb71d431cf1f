#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/doubles/double_platform.h"
#include "game/game.h"

namespace pondix::testing {

// The 41 bytes of a settings file with these values.
std::string SettingsFile(bool fullscreen, int width, int height, bool music, bool filtering,
                         bool flat, int frame_delay);

// Runs the game on platform doubles from an empty working folder holding a settings file (a
// 640 x 480 window with music on and no frame delay, unless a test writes another), with the art
// of the build's program folder. Puts the working folder back afterwards, since start-up changes
// it to the program folder.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh working folder and fresh doubles, for each case of a table.
  void Reset() {
    TearDown();
    SetUp();
  }

  platform::DoublePlatform& Doubles() { return *doubles_; }
  const std::filesystem::path& WorkFolder() const { return work_; }

  void WriteSettings(const std::string& bytes);
  // From now on the game's program folder is a copy of the build's without `file`.
  void UseProgramFolderWithout(const std::string& file);
  // From now on the game starts this program as its mesh reader.
  void UseMeshReader(const std::filesystem::path& program);

  // The whole program, from the window's load to its end: the exit code.
  int RunProgram();
  // Loads the window (settings, start-up, loops) with `game` until the program ends: the exit
  // code, or -1 when the scripted clock ran out first.
  int RunLoad(Game& game);

  // Lines of the window's change log that start with one of the prefixes.
  std::vector<std::string> WindowChanges(const std::vector<std::string>& prefixes) const;

 private:
  std::filesystem::path saved_folder_;
  std::filesystem::path work_;
  std::filesystem::path program_copy_;
  std::unique_ptr<platform::DoublePlatform> doubles_;
};

}  // namespace pondix::testing
