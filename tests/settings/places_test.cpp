/*
 * Checks how the game's folders are derived from where its art lies and from the user's
 * environment. FindPlaces is run on folder trees built under a temporary folder, and the layout it
 * picks decides whether the paths stay beside the programs or spread over the installation and the
 * user's folders. The two Installed functions are then tested alone with made-up paths, since they
 * need nothing on disk. The last test checks the creation and permissions of private folders.
 */
#include "settings/places.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using settings::Layout;
using settings::UserFolders;

class PlacesTest : public settings_test::TempFolder {
 protected:
  // Makes a folder count as holding the art by placing a regular file named frog.x in it, creating
  // missing parents first.
  void PutArt(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "frog.x") << "xof 0302txt 0032\n";
  }
};

// Art beside the programs wins even when the data folder has it as well, and with no art anywhere
// the layout is still Portable. Installed therefore needs art in the data folder and none beside
// the programs.
TEST_F(PlacesTest, LayoutFollowsWhereTheArtLies) {
  // The members are config home, home and data home, in that order. The config home is .cfg, not
  // the usual .config, so a result built from the home folder alone would show up as wrong.
  const UserFolders user{"/home/u/.cfg", "/home/u", std::nullopt};
  const fs::path installed_file = "/home/u/.cfg/pondix/pondix.cfg";
  const struct {
    const char* name;
    bool art_beside;
    bool art_installed;
    Layout layout;
  } cases[] = {
      {"art beside the programs", true, false, Layout::Portable},
      {"art in the data folder", false, true, Layout::Installed},
      {"art in both places", true, true, Layout::Portable},
      {"no art anywhere", false, false, Layout::Portable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a prefix of its own, so art placed for one case cannot change the layout
    // found for the next.
    const fs::path prefix = folder_ / c.name;
    const fs::path programs = prefix / "games";
    fs::create_directories(programs);
    if (c.art_beside) PutArt(programs);
    // The data folder is reached from the parent of the programs folder: for prefix/games it is
    // prefix/share/games/pondix.
    if (c.art_installed) PutArt(prefix / "share" / "games" / "pondix");

    const settings::Places places = settings::FindPlaces(programs, user, "/nowhere");

    EXPECT_EQ(places.layout, c.layout);
    if (c.layout == Layout::Portable) {
      EXPECT_EQ(places.data_directory, programs);
      EXPECT_EQ(places.settings_file, programs / "pondix.cfg");
      EXPECT_EQ(places.helper_directory, programs);
      EXPECT_EQ(places.replays_directory, programs / "replays");
      EXPECT_EQ(places.board_file, programs / "board.cfg");
      // Portable keeps the player's folder and the replays in the same place; in the installed
      // layout the player's folder is the parent of the replays.
      EXPECT_EQ(places.player_directory, programs / "replays");
    } else {
      EXPECT_EQ(places.data_directory, prefix / "share" / "games" / "pondix");
      EXPECT_EQ(places.settings_file, installed_file);
      EXPECT_EQ(places.helper_directory, prefix / "libexec" / "pondix");
      EXPECT_EQ(places.replays_directory, fs::path("/home/u/.local/share/pondix/replays"));
      EXPECT_EQ(places.board_file, fs::path("/home/u/.cfg/pondix/board.cfg"));
      EXPECT_EQ(places.player_directory, fs::path("/home/u/.local/share/pondix"));
    }
  }
}

// A folder named like the marker does not make a folder portable.
TEST_F(PlacesTest, OnlyAFileMarksTheArt) {
  const fs::path programs = folder_ / "games";
  // Creates frog.x itself as a directory, so a check for mere existence would wrongly report
  // Portable here.
  fs::create_directories(programs / "frog.x");
  const fs::path data = folder_ / "share" / "games" / "pondix";
  PutArt(data);
  const auto places =
      settings::FindPlaces(programs, {std::nullopt, "/home/u", std::nullopt}, "/nowhere");
  EXPECT_EQ(places.layout, Layout::Installed);
  EXPECT_EQ(places.data_directory, data);
  EXPECT_EQ(places.settings_file, fs::path("/home/u/.config/pondix/pondix.cfg"));
}

// A value counts only if it is an absolute path: unset, empty and relative ones are all passed
// over for the next source. With no config home and home "home/u", the result starts at /account.
// A usable config home needs no home at all.
TEST(InstalledSettingsFile, ConfigHomeThenHomeThenTheAccount) {
  const struct {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    const char* file;
  } cases[] = {
      {"/x/conf", "/home/u", "/x/conf/pondix/pondix.cfg"},
      {std::nullopt, "/home/u", "/home/u/.config/pondix/pondix.cfg"},
      {"", "/home/u", "/home/u/.config/pondix/pondix.cfg"},
      {"relative/conf", "/home/u", "/home/u/.config/pondix/pondix.cfg"},
      {std::nullopt, std::nullopt, "/account/.config/pondix/pondix.cfg"},
      {std::nullopt, "", "/account/.config/pondix/pondix.cfg"},
      {std::nullopt, "home/u", "/account/.config/pondix/pondix.cfg"},
      {"/x/conf", std::nullopt, "/x/conf/pondix/pondix.cfg"},
  };
  for (const auto& c : cases) {
    // The data home is set in every case and must never appear in the result.
    EXPECT_EQ(settings::InstalledSettingsFile({c.xdg, c.home, "/x/data"}, "/account"),
              fs::path(c.file))
        << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
}

// Follows the same order of sources as the settings file, but with the data home first and
// .local/share as the folder below a home.
TEST(InstalledReplaysDirectory, DataHomeThenHomeThenTheAccount) {
  const struct {
    std::optional<std::string> xdg_data;
    std::optional<std::string> home;
    const char* folder;
  } cases[] = {
      {"/x/data", "/home/u", "/x/data/pondix/replays"},
      {std::nullopt, "/home/u", "/home/u/.local/share/pondix/replays"},
      {"", "/home/u", "/home/u/.local/share/pondix/replays"},
      {"relative/data", "/home/u", "/home/u/.local/share/pondix/replays"},
      {std::nullopt, std::nullopt, "/account/.local/share/pondix/replays"},
      {std::nullopt, "home/u", "/account/.local/share/pondix/replays"},
      {"/x/data", std::nullopt, "/x/data/pondix/replays"},
  };
  for (const auto& c : cases) {
    // The settings folder's variable plays no part.
    EXPECT_EQ(settings::InstalledReplaysDirectory({"/x/conf", c.home, c.xdg_data}, "/account"),
              fs::path(c.folder))
        << c.xdg_data.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
}

TEST_F(PlacesTest, PrivateFoldersAreMadeDownToTheLast) {
  const fs::path replays = folder_ / "share" / "pondix" / "replays";
  settings::MakePrivateFolders(replays);
  // Every level that had to be created is checked, not just the last; folder_ itself is left out
  // because SetUp made it.
  for (const fs::path& made : {folder_ / "share", folder_ / "share" / "pondix", replays}) {
    ASSERT_TRUE(fs::is_directory(made)) << made;
    // The mask keeps the nine permission bits, which must equal 0700: full access for the owner
    // and none for group or others.
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
  settings::MakePrivateFolders(replays);  // already there: nothing changes, nothing fails
  EXPECT_TRUE(fs::is_directory(replays));
}

}  // namespace
