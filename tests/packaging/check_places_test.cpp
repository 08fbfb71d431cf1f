// Where the board finds its check program and the art when not told: beside it in a build's
// program folder, or in the installed layout's libexec and share folders.
#include "board/check_places.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder tree, named after the process and the test, so parallel runs do
// not share files.
class CheckPlacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("check_places_test_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process number may have left.
    fs::remove_all(root_);
    fs::create_directories(root_ / "usr/bin");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Creates the parent folders first, since opening a stream for writing does not make them. This
  // is also how a case turns the check's own name into a folder: it touches a file inside it.
  void Touch(const fs::path& relative) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << "x";
  }

  fs::path root_;
};

// Each case lays out a few files, asks from usr/bin, and compares both the check program and the
// data folder.
TEST_F(CheckPlacesTest, ChoosesBetweenTheBuiltAndTheInstalledLayouts) {
  struct Case {
    const char* what;
    std::vector<const char*> files;
    const char* check;  // relative to root_
    const char* data;   // relative to root_; empty: none passed
  };
  const std::vector<Case> cases = {
      {"the build's program folder", {"usr/bin/pondix-check"}, "usr/bin/pondix-check", ""},
      {"beside wins over installed",
       {"usr/bin/pondix-check", "usr/libexec/pondix-board/pondix-check"},
       "usr/bin/pondix-check",
       ""},
      {"installed",
       {"usr/libexec/pondix-board/pondix-check"},
       "usr/libexec/pondix-board/pondix-check",
       "usr/share/pondix-board"},
      {"the game's helper folder is not the board's",
       {"usr/libexec/pondix/pondix-check"},
       "usr/bin/pondix-check",
       ""},
      {"a folder named like the check is no program",
       {"usr/libexec/pondix-board/pondix-check/inside"},
       "usr/bin/pondix-check",
       ""},
      {"nothing anywhere: the missing check beside the board", {}, "usr/bin/pondix-check", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from an empty tree, or files of earlier cases would decide later ones. The
    // starting folder exists even when a case has no files.
    fs::remove_all(root_);
    fs::create_directories(root_ / "usr/bin");
    for (const char* file : c.files) Touch(file);
    const board::CheckPlaces places = board::FindCheckPlaces(root_ / "usr/bin");
    EXPECT_EQ(places.check, root_ / c.check);
    // Joining root_ with an empty string would give root_ with a trailing separator, not an empty
    // path, so that case is separate.
    EXPECT_EQ(places.data, std::string(c.data).empty() ? fs::path() : root_ / c.data);
  }
}

}  // namespace
