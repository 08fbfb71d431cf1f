/*
 * Checks where the board's address comes from and how it is brought into one form.
 * FindBoardAddress takes the command line's option if there is one, else the first useful line of
 * board.cfg, and returns either a BoardAddress or a sentence saying why there is none. An accepted
 * base ends in a slash, and BoardApi relies on that when it appends a path.
 */
#include "game/shell/board_address.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace {

class BoardAddressTest : public settings_test::TempFolder {
 protected:
  std::filesystem::path BoardFile() const { return folder_ / "board.cfg"; }
  void PutBoardFile(const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // address is looked up.
    std::ofstream(BoardFile(), std::ios::binary) << text;
  }
};

// In the case with comments, the # line and the empty line are passed over, the third line loses
// its blanks and carriage return, and the fourth is not reached. A missing final slash is added,
// also after a query has been cut off.
TEST_F(BoardAddressTest, FromTheOptionElseTheFile) {
  const struct {
    const char* name;
    std::optional<std::string> option;
    std::optional<std::string> file;  // nullopt: no board.cfg
    const char* base;                 // empty: refused
    const char* reason;               // part of the refusal
  } cases[] = {
      {"the option", "http://127.0.0.1:8123", std::nullopt, "http://127.0.0.1:8123/", ""},
      {"the option before the file", "https://b.example.org/pondix", "http://other/\n",
       "https://b.example.org/pondix/", ""},
      {"the file's first line", std::nullopt, "http://board.example.org:8080/\n",
       "http://board.example.org:8080/", ""},
      {"comments and blank lines skipped", std::nullopt,
       "# the board\r\n\r\n   https://b.example.org/x  \r\nhttp://second/\n",
       "https://b.example.org/x/", ""},
      {"query dropped", "http://b.example.org/p?x=1", std::nullopt, "http://b.example.org/p/", ""},
      {"no file", std::nullopt, std::nullopt, "", "no board address: give one with --board URL"},
      {"a file of comments only", std::nullopt, "# nothing yet\n", "", "no board address"},
      {"not a web address", "ftp://b.example.org/", std::nullopt, "",
       "the board's address 'ftp://b.example.org/' is not a web address"},
      {"no scheme at all", "board.example.org", std::nullopt, "", "is not a web address"},
      {"a bad line in the file", std::nullopt, "file:///etc/passwd\n", "", "is not a web address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A file left by the previous case would otherwise answer for a case that expects none;
    // removing an absent file is no error.
    std::filesystem::remove(BoardFile());
    if (c.file) PutBoardFile(*c.file);
    const auto found = pondix::FindBoardAddress(c.option, BoardFile());
    if (*c.base != '\0') {
      // Stops the test on the wrong alternative, since std::get would throw below. The streamed
      // reason is read only on failure, when a string is there.
      ASSERT_TRUE(std::holds_alternative<pondix::BoardAddress>(found))
          << std::get<std::string>(found);
      EXPECT_EQ(std::get<pondix::BoardAddress>(found).base, c.base);
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(found));
      EXPECT_NE(std::get<std::string>(found).find(c.reason), std::string::npos)
          << std::get<std::string>(found);
    }
  }
}

TEST_F(BoardAddressTest, TheFileIsNamedWhenItsLineIsWrong) {
  PutBoardFile("gopher://old.example.org/\n");
  const auto found = pondix::FindBoardAddress(std::nullopt, BoardFile());
  ASSERT_TRUE(std::holds_alternative<std::string>(found));
  // A player who gave no option has to learn which file holds the wrong line, so the refusal
  // includes its path.
  EXPECT_NE(std::get<std::string>(found).find(BoardFile().string()), std::string::npos);
}

// The path has no leading slash, so it lands below the base's own folder. An escape already in it,
// such as %2E, is not encoded a second time.
TEST(BoardApi, PathsJoinBelowTheBoardsFolder) {
  EXPECT_EQ(pondix::BoardApi({"https://b.example.org/pondix/"}, "api/games"),
            "https://b.example.org/pondix/api/games");
  EXPECT_EQ(pondix::BoardApi({"http://127.0.0.1:8123/"}, "api/players/A%2Eb"),
            "http://127.0.0.1:8123/api/players/A%2Eb");
}

}  // namespace
