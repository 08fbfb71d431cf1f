/*
 * Sends a finished game to the board, or asks the board to take the player off, and reports the
 * result. Both commands settle everything local first (address, game or key, name) and leave
 * through NotSent before any request when something is missing. Then they build one request, have
 * its answer judged by SubmitOutcome or ForgetOutcome, and pass the outcome to Tell, whose return
 * value becomes the exit status. RunBoardCommand sets up the real services around them, while the
 * commands themselves see only the BoardContext.
 */
#include "game/shell/board_commands.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "game/shell/board_address.h"
#include "game/shell/board_answer.h"
#include "game/shell/board_player.h"
#include "game/shell/run_session.h"
#include "platform/dialogs/end_signals.h"
#include "platform/dialogs/fltk_dialogs.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/web_address.h"

namespace pondix {
namespace {

constexpr const char* kTitle = "Pondix board";
// Used when PONDIX_BOARD_TIMEOUT is unset or is not a positive whole number.
constexpr long kDefaultTimeoutSeconds = 60;

// Tells the player: on `out` or `err`, and in a message box when there are dialogs.
int Tell(const BoardContext& context, const BoardOutcome& outcome) {
  // Done goes to `out` and every other status to `err`, so a script can read the rank without the
  // complaints. The box shows the same text without the "pondix: " prefix.
  const bool done = outcome.status == BoardStatus::Done;
  if (done) {
    context.out << outcome.message << "\n";
  } else {
    context.err << "pondix: " << outcome.message << "\n";
  }
  if (context.dialogs != nullptr) {
    context.dialogs->MessageBox(
        outcome.message, kTitle,
        done ? platform::MessageIcon::Information : platform::MessageIcon::Exclamation);
  }
  // The enum's numbers are the exit statuses, so renumbering BoardStatus changes what scripts see.
  return static_cast<int>(outcome.status);
}

int NotSent(const BoardContext& context, const std::string& reason) {
  return Tell(context, {BoardStatus::NotSent, reason});
}

std::variant<std::string, BoardOutcome> ReadWhole(const std::filesystem::path& file) {
  // Binary mode keeps the recording's bytes exactly as they lie on disk.
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The iterators read from the buffer and leave the stream's state alone, so this catches a file
  // that could not be opened: failbit is set and eofbit is not. An empty file is no failure and
  // gives an empty string.
  if (!in.good() && !in.eof()) {
    return BoardOutcome{BoardStatus::NotSent, "cannot read " + file.string()};
  }
  return bytes;
}

// The name to send: --name, else the one kept, else asked in a dialog; nullopt when none.
std::optional<std::string> NameToSend(const CommandLine& line, const BoardContext& context) {
  if (line.name) return line.name;
  if (auto kept = KeptBoardName(context.places.player_directory)) return kept;
  if (context.dialogs == nullptr) return std::nullopt;
  std::string asked = context.dialogs->InputBox(
      "Your name on the board (1 to 24 characters), shown beside your games:", kTitle);
  // An empty answer from the dialog counts as no name, and the send stops there.
  if (asked.empty()) return std::nullopt;
  return asked;
}

}  // namespace

int SubmitToBoard(const CommandLine& line, const BoardContext& context) {
  const auto board = FindBoardAddress(line.board, context.places.board_file);
  if (const auto* reason = std::get_if<std::string>(&board)) return NotSent(context, *reason);
  // A reference into `board`, which therefore has to stay alive until the outcome is made.
  const std::string& base = std::get<BoardAddress>(board).base;

  // The game's own reader says first whether this is a game that can be sent at all.
  const auto game =
      LoadReplay(line.replay, context.places.data_directory, context.places.replays_directory);
  if (const auto* reason = std::get_if<std::string>(&game)) return NotSent(context, *reason);
  const auto bytes = ReadWhole(
      ReplayFileFor(line.replay, context.places.data_directory, context.places.replays_directory));
  if (const auto* failed = std::get_if<BoardOutcome>(&bytes)) return Tell(context, *failed);

  const auto name = NameToSend(line, context);
  if (!name) {
    return NotSent(context,
                   "the board needs your name at the first send: give it with --name NAME. "
                   "Nothing was sent.");
  }
  // The key comes after the game and the name, so a send that stops for want of either leaves no
  // new key behind.
  const auto key = BoardKeyMadeOnce(context.places.player_directory);
  if (const auto* reason = std::get_if<std::string>(&key)) return NotSent(context, *reason);

  platform::HttpRequest request;
  request.method = "POST";
  request.url = BoardApi(std::get<BoardAddress>(board), "api/games");
  request.headers = {{"Authorization", "Bearer " + std::get<BoardKey>(key).hex},
                     {"Accept", "application/json"}};
  // Only the last part of the path goes along as the file's name, so the player's folders are not
  // sent.
  request.form = {
      {"replay", std::get<std::string>(bytes),
       ReplayFileFor(line.replay, context.places.data_directory, context.places.replays_directory)
           .filename()
           .string()},
      {"name", *name, ""}};
  request.timeout_seconds = context.timeout_seconds;

  // The limit given to the request is also given to SubmitOutcome, so that the "did not answer
  // within" sentence names the time really waited for.
  const BoardOutcome outcome =
      SubmitOutcome(context.http.Send(request), base, context.timeout_seconds);
  // The name is kept only once the board has taken the game, so a refused name does not become the
  // default for later sends. When nothing is kept yet, the empty optional differs from any name
  // and the file is written; an unchanged name is not written again.
  if (outcome.status == BoardStatus::Done &&
      KeptBoardName(context.places.player_directory) != name) {
    if (auto reason = KeepBoardName(context.places.player_directory, *name)) {
      // Only a warning: the game is already on the board, so the exit status stays that of the
      // outcome.
      context.err << "pondix: the name is not kept for the next send: " << *reason << "\n";
    }
  }
  return Tell(context, outcome);
}

int ForgetOnBoard(const CommandLine& line, const BoardContext& context) {
  const auto board = FindBoardAddress(line.board, context.places.board_file);
  if (const auto* reason = std::get_if<std::string>(&board)) return NotSent(context, *reason);
  const std::string& base = std::get<BoardAddress>(board).base;

  // Read, not made: a key made now would not be the one any earlier game was sent with.
  const auto key = ReadBoardKey(context.places.player_directory);
  if (const auto* reason = std::get_if<std::string>(&key)) return NotSent(context, *reason);
  const auto& kept_key = std::get<std::optional<BoardKey>>(key);
  if (!kept_key) {
    return NotSent(context, "no game was ever sent from here (there is no key in " +
                                context.places.player_directory.string() +
                                "), so the board has nothing of yours to forget");
  }
  // Unlike NameToSend, this does not ask in a dialog; without --name or a kept name the command
  // stops.
  const std::optional<std::string> name =
      line.name ? line.name : KeptBoardName(context.places.player_directory);
  if (!name) {
    return NotSent(context, "no name is kept for the board: give it with --name NAME");
  }

  platform::HttpRequest request;
  request.method = "DELETE";
  // The name becomes part of the address's path and so must be encoded: a space, for example,
  // travels as %20.
  request.url =
      BoardApi(std::get<BoardAddress>(board), "api/players/" + platform::PercentEncoded(*name));
  request.headers = {{"Authorization", "Bearer " + kept_key->hex}, {"Accept", "application/json"}};
  request.timeout_seconds = context.timeout_seconds;
  // The key and the name in the player's folder are left as they are, whatever the board answers.
  return Tell(context,
              ForgetOutcome(context.http.Send(request), base, *name, context.timeout_seconds));
}

int RunBoardCommand(const CommandLine& line) {
  long timeout = kDefaultTimeoutSeconds;
  if (const char* value = std::getenv("PONDIX_BOARD_TIMEOUT")) {
    char* end = nullptr;
    const long seconds = std::strtol(value, &end, 10);
    // The whole text must be a number above zero: "90" gives 90 seconds, while "90s", "", "0" and
    // "-5" all leave the default of 60.
    if (end != value && *end == '\0' && seconds > 0) timeout = seconds;
  }
  try {
    const settings::Places places = settings::PlacesOfThisProgram();
    platform::CurlHttpClient http;
    // Declared before `dialogs`, and so destroyed after it. Without --dialog both stay null, and
    // the null dialogs pointer is what Tell and NameToSend test.
    std::unique_ptr<platform::EndSignals> end_signals;
    std::unique_ptr<platform::FltkDialogs> dialogs;
    if (line.dialog) {
      end_signals = std::make_unique<platform::EndSignals>();
      platform::CloseFltkWindowsOnEndSignal(*end_signals);
      dialogs = std::make_unique<platform::FltkDialogs>();
    }
    // The context holds references to `places` and `http`, so it must not outlive this block.
    const BoardContext context{places, http, dialogs.get(), std::cout, std::cerr, timeout};
    // Any action other than Forget is carried out as a send, so the caller must come here only
    // with a board action.
    return line.action == CommandLine::Action::Forget ? ForgetOnBoard(line, context)
                                                      : SubmitToBoard(line, context);
  } catch (const std::exception& e) {
    // An exception goes straight to standard error without a message box, since it may have come
    // before the dialogs existed.
    std::cerr << "pondix: " << e.what() << "\n";
    return static_cast<int>(BoardStatus::Unreachable);
  }
}

}  // namespace pondix
