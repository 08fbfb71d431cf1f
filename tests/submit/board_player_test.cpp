/*
 * Checks the two things kept on disk for a player, the secret key and the board name.
 * BoardKeyMadeOnce returns the stored key or makes one, while ReadBoardKey only looks and tells
 * apart a key, no key and an unreadable one. Both return a sentence in place of a result when
 * something is wrong with the file. The key is the player's sole proof of owning the name, so much
 * of the testing is about never replacing or exposing it.
 */
#include "game/shell/board_player.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

class BoardPlayerTest : public settings_test::TempFolder {
 protected:
  // Returns the bytes unchanged, line end included, so that a file can be compared exactly.
  std::string Read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(BoardPlayerTest, TheKeyIsMadeOncePrivateAndRandom) {
  // Neither of the two folder levels exists yet, so making the key has to create both.
  const fs::path player = folder_ / "data" / "pondix";
  const auto made = pondix::BoardKeyMadeOnce(player);
  ASSERT_TRUE(std::holds_alternative<pondix::BoardKey>(made)) << std::get<std::string>(made);
  const std::string key = std::get<pondix::BoardKey>(made).hex;
  EXPECT_TRUE(std::regex_match(key, std::regex("[0-9a-f]{64}"))) << key;

  const fs::path file = player / pondix::kBoardKeyFile;
  EXPECT_EQ(Read(file), key + "\n");
  struct stat info {};
  // lstat describes the entry itself, so a link in the key's place would not pass for a private
  // file.
  ASSERT_EQ(lstat(file.c_str(), &info), 0);
  // The mask keeps the setuid, setgid and sticky bits too, so the mode must be exactly read and
  // write for the owner.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(fs::status(player).permissions() & fs::perms::all, fs::perms::owner_all);

  // Later sends take the same key; it is read back as made.
  const auto again = pondix::BoardKeyMadeOnce(player);
  ASSERT_TRUE(std::holds_alternative<pondix::BoardKey>(again));
  EXPECT_EQ(std::get<pondix::BoardKey>(again).hex, key);
  const auto read = pondix::ReadBoardKey(player);
  ASSERT_TRUE(std::holds_alternative<std::optional<pondix::BoardKey>>(read));
  EXPECT_EQ(std::get<std::optional<pondix::BoardKey>>(read)->hex, key);

  // Another player's folder gets another key.
  const auto other = pondix::BoardKeyMadeOnce(folder_ / "other");
  ASSERT_TRUE(std::holds_alternative<pondix::BoardKey>(other));
  EXPECT_NE(std::get<pondix::BoardKey>(other).hex, key);
}

TEST_F(BoardPlayerTest, NoKeyIsNoneAndAMissingKeyIsNotMadeByReading) {
  const auto read = pondix::ReadBoardKey(folder_);
  ASSERT_TRUE(std::holds_alternative<std::optional<pondix::BoardKey>>(read));
  // The variant holds an empty optional: having no key yet is a normal state, not an error.
  EXPECT_FALSE(std::get<std::optional<pondix::BoardKey>>(read));
  EXPECT_FALSE(fs::exists(folder_ / pondix::kBoardKeyFile));
}

// A link where the key belongs is neither followed to write the key elsewhere nor read through.
TEST_F(BoardPlayerTest, ALinkInTheKeysPlaceIsNotFollowed) {
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_symlink(elsewhere, folder_ / pondix::kBoardKeyFile);
  const auto made = pondix::BoardKeyMadeOnce(folder_);
  ASSERT_TRUE(std::holds_alternative<std::string>(made));
  // The link points to nothing at first, so a write that followed it would have created this file.
  EXPECT_FALSE(fs::exists(elsewhere));

  // Now the target holds a well-formed key, which leaves the link itself as the reason for
  // refusing.
  std::ofstream(elsewhere) << std::string(64, 'a') << "\n";
  const auto read = pondix::ReadBoardKey(folder_);
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  EXPECT_NE(std::get<std::string>(read).find("cannot read the board key"), std::string::npos);
}

// A damaged key is reported and left alone: a new key would lose the player's name and games.
TEST_F(BoardPlayerTest, ADamagedKeyIsReportedNotReplaced) {
  // In turn: empty, too short, 64 digits in upper case, and 64 characters that are not hex. Length
  // alone is not enough, and upper case is not accepted.
  const char* damaged[] = {"", "0123",
                           "ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789\n",
                           "not a key at all, just some words that happen to be long enough.\n"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    std::ofstream(folder_ / pondix::kBoardKeyFile, std::ios::binary | std::ios::trunc) << text;
    const auto made = pondix::BoardKeyMadeOnce(folder_);
    ASSERT_TRUE(std::holds_alternative<std::string>(made));
    EXPECT_NE(std::get<std::string>(made).find("is damaged"), std::string::npos);
    EXPECT_EQ(Read(folder_ / pondix::kBoardKeyFile), text);
  }
}

TEST_F(BoardPlayerTest, TheNameIsKeptForLaterSends) {
  EXPECT_EQ(pondix::KeptBoardName(folder_), std::nullopt);
  // Here nullopt means that the name was stored. The folder is created when needed, and a later
  // name replaces the earlier one.
  EXPECT_EQ(pondix::KeepBoardName(folder_ / "new", "Zoë the Frog"), std::nullopt);
  EXPECT_EQ(pondix::KeptBoardName(folder_ / "new"), "Zoë the Frog");
  EXPECT_EQ(pondix::KeepBoardName(folder_ / "new", "Ann"), std::nullopt);
  EXPECT_EQ(pondix::KeptBoardName(folder_ / "new"), "Ann");
}

}  // namespace
