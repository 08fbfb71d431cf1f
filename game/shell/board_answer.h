#pragma once

#include <string>
#include <variant>

#include "platform/http/http_client.h"

namespace pondix {

// The program's exit status after talking to the board.
enum class BoardStatus {
  Done = 0,        // the board took the game, or forgot the player
  Refused = 1,     // the board answered with a refusal (its words are shown)
  NotSent = 2,     // nothing could be sent: no game, no name, no board address, no key
  Down = 3,        // nothing listens at the board's address
  Slow = 4,        // no whole answer in time
  NotABoard = 5,   // something answered, but not as a board does
  NoNetwork = 6,   // the board's host could not be found or reached
  Unreachable = 7  // any other failure to talk to it (TLS, a broken connection)
};

struct BoardOutcome {
  BoardStatus status = BoardStatus::Done;
  std::string message;  // what the player is told
};

// What the board's answer to a sent game means. `board` is the board's address (the game's page
// is given as an absolute address below it); `timeout_seconds` the time the answer was given.
BoardOutcome SubmitOutcome(
    const std::variant<platform::HttpResponse, platform::HttpFailure>& answer,
    const std::string& board, long timeout_seconds);

// What the board's answer to taking `name` off means.
BoardOutcome ForgetOutcome(
    const std::variant<platform::HttpResponse, platform::HttpFailure>& answer,
    const std::string& board, const std::string& name, long timeout_seconds);

}  // namespace pondix
