/*
 * Renders the board's pages from made-up entries and searches the HTML for fragments that must or
 * must not be there. The helper Game gives its entries a fixed result and date, so the expected
 * texts can be worked out by hand, and the formatting tests use the same 24499 frames and
 * timestamp. The last test turns to the request log, where an address is shortened and a path
 * encoded before they are written.
 */
#include "board/pages.h"

#include <gtest/gtest.h>

#include "board/request_log.h"
#include "board/text_format.h"

namespace {

board::RankedEntry Game(const std::string& id, const std::string& name) {
  board::RankedEntry r;
  r.entry.id = id;
  r.entry.name = name;
  r.entry.result = {"1.0.0", 60, 40, 24499};
  r.entry.submitted = 1797580800;  // 2026-12-18T08:00:00Z
  r.entry.sha256 = std::string(64, 'f');
  r.rank = 1;
  return r;
}

TEST(TextFormat, EscapesEveryCharacterThatHtmlGivesMeaning) {
  // The ampersand has to be replaced first, or in the same pass as the rest; otherwise the one
  // that begins a fresh entity would be escaped again.
  EXPECT_EQ(board::HtmlEscape(R"(<a href="x">'&'</a>)"),
            "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
  // UTF-8 is encoded byte by byte, so ë becomes %C3%AB, and a space becomes %20, not a plus sign.
  EXPECT_EQ(board::UrlEncode("Zoë /?&#\"<"), "Zo%C3%AB%20%2F%3F%26%23%22%3C");
}

TEST(TextFormat, TimePlayedCountsFramesAtTheDefaultFramePeriod) {
  EXPECT_EQ(board::FramePeriodMs(), 19);  // the default delay of 18 ms, and the one ms past it
  struct Case {
    std::int64_t frames;
    const char* shown;
  } cases[] = {{0, "0:00"}, {52, "0:00"}, {53, "0:01"}, {24499, "7:45"}, {189474, "1:00:00"}};
  // At 19 ms a frame, 52 frames are 988 ms and show 0:00, while 53 are 1007 ms and show 0:01: part
  // seconds are cut off. 24499 frames are 465481 ms, thus 7:45, and 189474 just pass the hour at
  // 3600006 ms.
  for (const Case& c : cases) EXPECT_EQ(board::TimePlayed(c.frames), c.shown) << c.frames;
  EXPECT_EQ(board::Iso8601(1797580800), "2026-12-18T08:00:00Z");
  EXPECT_EQ(board::DateOf(1797580800), "2026-12-18");
}

TEST(Pages, EveryTextFromAPlayerIsEscaped) {
  // At 27 characters this is too long for CheckName, but the pages must escape it all the same.
  const std::string evil = "<script>alert(\"x\")</script>";
  std::vector<std::string> pages = {
      board::TopPage("1.0.0", "1.0.0", {"1.0.0", evil}, {Game("7", evil)}),
      board::PlayerPage(evil, {Game("7", evil)}),
      board::GamePage(Game("7", evil)),
      board::TopPage(evil, "1.0.0", {evil}, {}),
      board::NotFoundPage(evil),
  };
  for (const std::string& page : pages) {
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    // Finding the escaped form shows that the text reached the page; leaving it out would satisfy
    // the check above too.
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos) << page;
  }
}

TEST(Pages, TopPageListsRankNameScoreEnergyTimeDateAndWatch) {
  std::string page = board::TopPage("1.0.0", "1.0.0", {"1.0.0"}, {Game("7", "Zoë")});
  // The name appears in two encodings: percent-encoded in the link, and as plain UTF-8 in the
  // text.
  for (const char* part :
       {"<a href=\"/games/7\">1</a>", "<a href=\"/players/Zo%C3%AB\">Zoë</a>", ">60<", ">40<",
        ">7:45<", ">2026-12-18<", "<a href=\"/play/index.html?replay=/games/7.replay\">Watch</a>"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
  // No script on the page: it reads without one.
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(Pages, EarlierSeasonsAreLinkedFromTheTopPage) {
  std::string now = board::TopPage("2.0.0", "2.0.0", {"2.0.0", "1.0.0"}, {});
  EXPECT_NE(now.find("<a href=\"/?season=1.0.0\">1.0.0</a>"), std::string::npos);
  // The first argument is the season shown, the second the current one; where they differ, the
  // page says so and links back.
  std::string earlier = board::TopPage("1.0.0", "2.0.0", {"2.0.0", "1.0.0"}, {Game("3", "a")});
  EXPECT_NE(earlier.find("an earlier game version"), std::string::npos);
  EXPECT_NE(earlier.find("<a href=\"/?season=2.0.0\">2.0.0</a>"), std::string::npos);
}

TEST(Pages, GamePageOffersWatchAndDownload) {
  std::string page = board::GamePage(Game("12", "frog"));
  EXPECT_NE(page.find("href=\"/play/index.html?replay=/games/12.replay\">Watch"),
            std::string::npos);
  EXPECT_NE(page.find("href=\"/games/12.replay\" download>Download"), std::string::npos);
}

TEST(Pages, AboutSaysWhatTheBoardProvesAndWhatNot) {
  std::string page = board::AboutPage("1.0.0");
  EXPECT_NE(page.find("played under the game's rules, with the recorded seeds"), std::string::npos);
  EXPECT_NE(page.find("does not prove that a person played it"), std::string::npos);
}

TEST(RequestLog, KeepsNoFullAddressNorControlCharacters) {
  // IPv4 loses its last number, IPv6 keeps its first three groups (48 bits), and text that is
  // neither leaves a dash.
  struct Case {
    const char* address;
    const char* kept;
  } cases[] = {{"203.0.113.77", "203.0.113.x"},
               {"2001:db8:1:2:3:4:5:6", "2001:db8:1::/48"},
               {"not an address", "-"}};
  for (const Case& c : cases) EXPECT_EQ(board::TruncatedAddress(c.address), c.kept);
  // The newline in the path is written as %0A, so one request cannot spread over two log lines.
  EXPECT_EQ(board::RequestLine("T", "203.0.113.77", "GET", "/players/a\nb", 404, 12),
            "T 203.0.113.x GET /players/a%0Ab 404 12\n");
}

}  // namespace
