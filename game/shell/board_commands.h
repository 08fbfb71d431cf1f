#pragma once

#include <ostream>

#include "game/shell/command_line.h"
#include "platform/dialogs.h"
#include "platform/http/http_client.h"
#include "settings/places.h"

namespace pondix {

// What sending to the board and forgetting there need.
struct BoardContext {
  const settings::Places& places;  // the kept games, board.cfg and the player's folder
  platform::HttpClient& http;
  platform::Dialogs* dialogs = nullptr;  // asks for a missing name and shows the answer; or none
  std::ostream& out;                     // the answer when the board took the game
  std::ostream& err;                     // everything that went wrong
  long timeout_seconds = 60;             // for the board's whole answer
};

// --submit: sends the game `line.replay` names (a kept game or a file) with the player's name and
// key to the board, making the key at the first send, and says what the board answered. Returns
// the BoardStatus as the program's exit status.
int SubmitToBoard(const CommandLine& line, const BoardContext& context);

// --forget: asks the board to take the player's name and games off, with the key.
int ForgetOnBoard(const CommandLine& line, const BoardContext& context);

// Both commands with the real services: libcurl, and FLTK dialogs with --dialog. The board's
// time limit comes from PONDIX_BOARD_TIMEOUT (seconds) when it is set.
int RunBoardCommand(const CommandLine& line);

}  // namespace pondix
