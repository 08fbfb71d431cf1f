/*
 * Checks how a reply from the board, or the failure to get one, becomes a status and a message for
 * the player. SubmitOutcome and ForgetOutcome take the reply as a variant of HttpResponse and
 * HttpFailure, along with the board's address and the timeout in seconds for use in the wording;
 * no request is made here. The HTTP status alone does not settle the outcome: the body must also
 * look like a board's, or the reply is put down to some other web server. The tables set near
 * twins against each other to show which detail tips the result.
 */
#include "game/shell/board_answer.h"

#include <gtest/gtest.h>

namespace {

using platform::HttpFailure;
using platform::HttpFailureKind;
using platform::HttpResponse;
using pondix::BoardStatus;
using Answer = std::variant<HttpResponse, HttpFailure>;

// Ends in a slash while the entry's url begins with one, yet the expected page has a single slash
// between host and path.
constexpr const char* kBoard = "http://127.0.0.1:8123/";
// The message is built from rank, season, score, energy and url; frames and name leave no trace in
// it.
constexpr const char* kEntry =
    R"({"id":"g7","rank":3,"url":"/games/g7","season":"2026-12","score":60,"energy":80,)"
    R"("frames":4100,"name":"Ann"})";

// A string under "error" gives Refused in the board's own words, for 400, 409, 429 and even 503.
// The same 409 with "message" in its place, or a 400 whose "error" is the number 17, gives
// NotABoard. An HTML page gives NotABoard with 404 but Down with 502, where a proxy speaks for a
// board that is not running.
TEST(SubmitOutcome, EachAnswerHasItsOwnMeaning) {
  const struct {
    const char* name;
    // A response lists the status, the body, the content type and the wait asked for in seconds,
    // kept as text. The refusals carry no content type, so the body has to be recognised by what
    // is in it.
    Answer answer;
    BoardStatus status;
    const char* message;  // the whole message when exact, else a part of it
    bool exact;
  } cases[] = {
      {"a new entry", HttpResponse{201, kEntry, "application/json", ""}, BoardStatus::Done,
       "The board took your game: rank 3 in season 2026-12 (score 60, energy 80).\n"
       "Its page: http://127.0.0.1:8123/games/g7",
       true},
      {"sent before", HttpResponse{200, kEntry, "application/json", ""}, BoardStatus::Done,
       "The board already had this game: rank 3", false},
      {"a name taken, in the board's words",
       HttpResponse{409, R"({"error":"The name Ann belongs to another player."})", "", ""},
       BoardStatus::Refused, "The name Ann belongs to another player.", true},
      {"a damaged file",
       HttpResponse{400, R"({"error":"This is not a Pondix recording."})", "", ""},
       BoardStatus::Refused, "This is not a Pondix recording.", true},
      {"too many sends",
       HttpResponse{429, R"({"error":"Too many games from your address."})", "", "30"},
       BoardStatus::Refused,
       "Too many games from your address. (the board asks to wait 30 seconds before trying "
       "again)",
       true},
      {"a web server's page", HttpResponse{404, "<html>Not Found</html>", "text/html", ""},
       BoardStatus::NotABoard, "is not a Pondix board: it answered (HTTP status 404)", false},
      {"success without an entry", HttpResponse{200, R"({"ok":true})", "application/json", ""},
       BoardStatus::NotABoard, "is not a Pondix board", false},
      {"a refusal status without the board's JSON",
       HttpResponse{409, R"({"message":"no"})", "", ""}, BoardStatus::NotABoard,
       "is not a Pondix board", false},
      {"an error field that is no sentence", HttpResponse{400, R"({"error":17})", "", ""},
       BoardStatus::NotABoard, "is not a Pondix board", false},
      {"a redirect", HttpResponse{301, "", "", ""}, BoardStatus::NotABoard, "HTTP status 301",
       false},
      {"a proxy whose board is down", HttpResponse{502, "<html>Bad Gateway</html>", "", ""},
       BoardStatus::Down,
       "The board at http://127.0.0.1:8123/ is not running: the web server in front of it "
       "answered (HTTP status 502) in its place.",
       true},
      {"the board busy, in its words",
       HttpResponse{503, R"({"error":"Too many games are waiting."})", "", "10"},
       BoardStatus::Refused,
       "Too many games are waiting. (the board asks to wait 10 seconds before trying again)", true},
      {"nothing listening", HttpFailure{HttpFailureKind::Refused, "Couldn't connect"},
       BoardStatus::Down, "is not running: nothing answers there", false},
      {"too slow", HttpFailure{HttpFailureKind::TimedOut, "Operation timed out"}, BoardStatus::Slow,
       "did not answer within 5 seconds", false},
      {"no network", HttpFailure{HttpFailureKind::NoNetwork, "Could not resolve host: b.invalid"},
       BoardStatus::NoNetwork, "Is the network up? (Could not resolve host: b.invalid)", false},
      {"a TLS failure", HttpFailure{HttpFailureKind::Other, "SSL certificate problem"},
       BoardStatus::Unreachable, "Cannot talk to the board at http://127.0.0.1:8123/: SSL", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The 5 is the timeout that the "too slow" case expects to read back in its message.
    const pondix::BoardOutcome outcome = pondix::SubmitOutcome(c.answer, kBoard, 5);
    EXPECT_EQ(outcome.status, c.status);
    if (c.exact) {
      EXPECT_EQ(outcome.message, c.message);
    } else {
      // Where only a part is compared, the whole message is printed on failure to show what came
      // instead.
      EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    }
  }
}

// The game's page is given as an absolute path: it lies at the board's host, whatever folder the
// board's address names.
TEST(SubmitOutcome, TheGamesPageIsAWholeAddress) {
  // With the board in a /pondix/ folder and the url /games/x1, the folder is dropped and the page
  // is scheme and host followed by /games/x1. A port, the brackets of an IPv6 host and percent
  // escapes stay as they are.
  const struct {
    const char* board;
    const char* url;
    const char* page;
  } cases[] = {
      {"http://127.0.0.1:8123/", "/games/g7", "http://127.0.0.1:8123/games/g7"},
      {"https://board.example.org/pondix/", "/games/x1", "https://board.example.org/games/x1"},
      {"http://[::1]:9000/", "/games/%C3%A9", "http://[::1]:9000/games/%C3%A9"},
  };
  for (const auto& c : cases) {
    // Season, score and energy are left out on purpose of this body, and the outcome must still be
    // Done: id, rank and url are enough for an entry.
    const std::string body = std::string(R"({"id":"g","rank":1,"url":")") + c.url + R"("})";
    const auto outcome = pondix::SubmitOutcome(HttpResponse{201, body, "", ""}, c.board, 5);
    EXPECT_EQ(outcome.status, BoardStatus::Done);
    EXPECT_NE(outcome.message.find(std::string("Its page: ") + c.page), std::string::npos)
        << outcome.message;
  }
}

// The count picks the wording, "4 games" but "1 game". A 404 with an error sentence is Refused, as
// the board itself says that it knows no such player, while a 200 without the deleted count is
// NotABoard.
TEST(ForgetOutcome, DeletedCountsOrTheBoardsWords) {
  const struct {
    Answer answer;
    BoardStatus status;
    const char* message;
  } cases[] = {
      {HttpResponse{200, R"({"deleted":4})", "", ""}, BoardStatus::Done,
       "The board took Ann off, with 4 games."},
      {HttpResponse{200, R"({"deleted":1})", "", ""}, BoardStatus::Done,
       "The board took Ann off, with 1 game."},
      {HttpResponse{403, R"({"error":"This name is not yours."})", "", ""}, BoardStatus::Refused,
       "This name is not yours."},
      {HttpResponse{404, R"({"error":"No player is called Ann."})", "", ""}, BoardStatus::Refused,
       "No player is called Ann."},
      {HttpResponse{200, "<html></html>", "", ""}, BoardStatus::NotABoard,
       "http://127.0.0.1:8123/ is not a Pondix board: it answered (HTTP status 200), but not as a "
       "board does. Check the board's address."},
  };
  for (const auto& c : cases) {
    const auto outcome = pondix::ForgetOutcome(c.answer, kBoard, "Ann", 5);
    // The rows have no name, so the expected message tells which one failed.
    EXPECT_EQ(outcome.status, c.status) << c.message;
    EXPECT_EQ(outcome.message, c.message);
  }
}

}  // namespace
