/*
 * Turns what came back from an HTTP request to the board into an exit status and a sentence for
 * the player. Both public functions sort the answer in the same order: a transport failure first,
 * then a success status whose body must have the expected shape, then a refusal in the board's own
 * words, and last the verdict that no board answered. The order matters, because each later step
 * relies on the earlier ones having been ruled out. Nothing here prints, sends or keeps state
 * between calls.
 */
#include "game/shell/board_answer.h"

#include <nlohmann/json.hpp>

#include "platform/http/web_address.h"

namespace pondix {
namespace {

using nlohmann::json;

// The answer's JSON object, or null when the body is none.
json ObjectOf(const std::string& body) {
  // With exceptions off, a body that is not JSON parses to a discarded value. That is no object
  // either, so an HTML page, an empty body and a bare array such as [1] all end as null below.
  json parsed = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return nullptr;
  return parsed;
}

// A value of the answer as the player reads it.
std::string Shown(const json& object, const char* key) {
  const auto found = object.find(key);
  // A missing field costs the player a "?" in the sentence, not the whole message.
  if (found == object.end() || found->is_null()) return "?";
  // Strings are taken out bare because dump() would put quotes around them; a number such as 12
  // goes through dump() and reads 12.
  if (found->is_string()) return found->get<std::string>();
  return found->dump();
}

// The board's refusal, in its words, or nullopt when the body is not one.
std::optional<std::string> Refusal(const platform::HttpResponse& response) {
  // A body with an "error" member counts as a refusal only from status 400 up.
  if (response.status < 400) return std::nullopt;
  const json object = ObjectOf(response.body);
  if (object.is_null()) return std::nullopt;
  const auto error = object.find("error");
  // An error page without a JSON "error" string is no refusal, which lets the callers go on to
  // NotABoard.
  if (error == object.end() || !error->is_string()) return std::nullopt;
  std::string words = error->get<std::string>();
  if (!response.retry_after.empty()) {
    words += " (the board asks to wait " + response.retry_after + " seconds before trying again)";
  }
  return words;
}

BoardOutcome NotABoard(const platform::HttpResponse& response, const std::string& board) {
  // A web server in front of the board (a reverse proxy) says so when the board behind it is down.
  const long status = response.status;
  // The callers try Refusal first, so a 503 that carries a JSON "error" string is reported as
  // Refused and does not get here. These three statuses without such a body mean Down.
  if (status == 502 || status == 503 || status == 504) {
    return {BoardStatus::Down, "The board at " + board +
                                   " is not running: the web server in front of it answered "
                                   "(HTTP status " +
                                   std::to_string(status) + ") in its place."};
  }
  return {BoardStatus::NotABoard, board + " is not a Pondix board: it answered (HTTP status " +
                                      std::to_string(response.status) +
                                      "), but not as a board does. Check the board's address."};
}

BoardOutcome Failure(const platform::HttpFailure& failure, const std::string& board,
                     long timeout_seconds) {
  // HttpFailureKind::Refused is a refused connection and becomes Down; BoardStatus::Refused is
  // kept for a board that did answer and said no. Other leaves the switch for the general sentence
  // at the end.
  switch (failure.kind) {
    case platform::HttpFailureKind::NoNetwork:
      return {BoardStatus::NoNetwork, "Cannot reach the board at " + board +
                                          ": its host cannot be found or reached. Is the "
                                          "network up? (" +
                                          failure.detail + ")"};
    case platform::HttpFailureKind::Refused:
      return {BoardStatus::Down, "The board at " + board +
                                     " is not running: nothing answers there. Nothing was sent."};
    case platform::HttpFailureKind::TimedOut:
      return {BoardStatus::Slow, "The board at " + board + " did not answer within " +
                                     std::to_string(timeout_seconds) +
                                     " seconds; it may be busy. Try again later."};
    case platform::HttpFailureKind::Other:
      break;
  }
  return {BoardStatus::Unreachable,
          "Cannot talk to the board at " + board + ": " + failure.detail + "."};
}

}  // namespace

BoardOutcome SubmitOutcome(
    const std::variant<platform::HttpResponse, platform::HttpFailure>& answer,
    const std::string& board, long timeout_seconds) {
  if (const auto* failure = std::get_if<platform::HttpFailure>(&answer)) {
    return Failure(*failure, board, timeout_seconds);
  }
  const auto& response = std::get<platform::HttpResponse>(answer);
  if (response.status == 200 || response.status == 201) {
    const json entry = ObjectOf(response.body);
    // The object is const, and operator[] on a const json must not be given a missing key, so each
    // contains() has to stand before its lookup. Only "rank" and "url" are required; season, score
    // and energy go through Shown, which copes without them.
    const bool is_entry = !entry.is_null() && entry.contains("rank") &&
                          entry["rank"].is_number_integer() && entry.contains("url") &&
                          entry["url"].is_string();
    if (!is_entry) return NotABoard(response, board);
    // The entry's url may be relative to the board, so it is resolved against the board's address.
    // One that gives no address makes the whole answer count as not coming from a board.
    const auto page = platform::ResolveAddress(board, entry["url"].get<std::string>());
    if (!page) return NotABoard(response, board);
    // 201 means that the game is new there and 200 that it was sent before. Both are a success
    // with exit status 0.
    const std::string opening =
        response.status == 201 ? "The board took your game" : "The board already had this game";
    return {BoardStatus::Done, opening + ": rank " + Shown(entry, "rank") + " in season " +
                                   Shown(entry, "season") + " (score " + Shown(entry, "score") +
                                   ", energy " + Shown(entry, "energy") + ").\nIts page: " + *page};
  }
  if (const auto words = Refusal(response)) return {BoardStatus::Refused, *words};
  return NotABoard(response, board);
}

BoardOutcome ForgetOutcome(
    const std::variant<platform::HttpResponse, platform::HttpFailure>& answer,
    const std::string& board, const std::string& name, long timeout_seconds) {
  if (const auto* failure = std::get_if<platform::HttpFailure>(&answer)) {
    return Failure(*failure, board, timeout_seconds);
  }
  const auto& response = std::get<platform::HttpResponse>(answer);
  // Only 200 is a success here. A 201 or 204 is below 400, so Refusal passes it over and it ends
  // as NotABoard.
  if (response.status == 200) {
    const json object = ObjectOf(response.body);
    if (object.is_null() || !object.contains("deleted") || !object["deleted"].is_number_integer()) {
      return NotABoard(response, board);
    }
    // The count may be 0, which is still Done: 0 reads "0 games.", 1 reads "1 game."
    const auto games = object["deleted"].get<long long>();
    return {BoardStatus::Done, "The board took " + name + " off, with " + std::to_string(games) +
                                   (games == 1 ? " game." : " games.")};
  }
  if (const auto words = Refusal(response)) return {BoardStatus::Refused, *words};
  return NotABoard(response, board);
}

}  // namespace pondix
