/*
 * Takes one sending from raw request parts to a stored entry, with the cheap tests first: key,
 * name, presence of a recording, owner of the name. Only a sending that passes them takes a place
 * in the pool to be played, and only an accepted result reaches the storage. Refusals come back as
 * an Answer with a JSON body, while a check that itself broke down leaves as an exception.
 */
#include "board/submission.h"

#include <nlohmann/json.hpp>

#include "board/entry_json.h"
#include "board/pages.h"
#include "board/player_key.h"
#include "board/player_name.h"
#include "board/sha256.h"

namespace board {
namespace {

Answer Refuse(int status, const std::string& words) {
  return Answer{status, ErrorJson(words), 0};
}

// The rank is asked for after the entry is stored, so it reflects the board at the time of the
// answer, for a repeated sending too.
Answer Accepted(int status, Storage& storage, const Entry& entry) {
  nlohmann::json body = {{"id", entry.id},
                         {"rank", storage.RankOf(entry)},
                         {"url", GameUrl(entry.id)},
                         {"season", entry.result.season},
                         {"score", entry.result.score},
                         {"energy", entry.result.energy},
                         {"frames", entry.result.frames},
                         {"name", entry.name}};
  return Answer{status, body.dump(), 0};
}

constexpr const char* kNameTaken =
    "This name belongs to another player. Please choose another name.";

}  // namespace

int StatusForRefusal(const std::string& reason) {
  // Another game version, or a recording the rules do not play as recorded: the file is
  // whole but cannot count here. Everything else is a file that is not a game to rank.
  return reason == "version" || reason == "out_of_step" || reason == "limits" ? 422 : 400;
}

Answer Submit(SubmitServices& services, const Sending& sending) {
  std::optional<std::string> key;
  if (sending.authorization) key = KeyFromAuthorization(*sending.authorization);
  if (!key)
    return Refuse(400,
                  "The board needs your player's key (Authorization: Bearer and 64 hexadecimal "
                  "digits).");
  if (!sending.name) return Refuse(400, "Please give a name for the board.");
  auto checked_name = CheckName(*sending.name);
  if (auto* refusal = std::get_if<NameRefusal>(&checked_name)) return Refuse(400, refusal->words);
  // Refers into checked_name, which therefore has to stay alive and unchanged to the end of the
  // function.
  const std::string& name = std::get<std::string>(checked_name);
  if (!sending.replay || sending.replay->empty())
    return Refuse(400, "The sending holds no recording (a part named replay).");

  const std::string key_hash = KeyHash(*key);
  // A name owned by another key is refused before the recording is played.
  if (auto owner = services.storage.NameOwner(name); owner && !SameKeyHash(*owner, key_hash))
    return Refuse(409, kNameTaken);

  CheckOutcome outcome;
  // The job writes to outcome by reference, so Run may return true only once the job has finished.
  // False means that it was not taken, and outcome then holds nothing to read.
  if (!services.pool.Run([&] { outcome = RunCheck(services.check, *sending.replay); })) {
    Answer busy = Refuse(503,
                         "The board has too many recordings waiting to be played. Please "
                         "try again in a little while.");
    busy.retry_after = 10;
    return busy;
  }
  if (auto* refused = std::get_if<CheckRefused>(&outcome))
    return Refuse(StatusForRefusal(refused->reason), refused->message);
  if (auto* failed = std::get_if<CheckFailed>(&outcome))
    throw std::runtime_error("the check failed: " + failed->words);

  const CheckAccepted& accepted = std::get<CheckAccepted>(outcome);
  NewGame game;
  game.name = name;
  game.key_hash = key_hash;
  game.sha256 = Sha256Hex(*sending.replay);
  game.bytes = *sending.replay;
  game.result = accepted.result;
  game.submitted = sending.now;
  AddResult added = services.storage.AddGame(game);
  // NameTaken is still possible after the earlier owner test: another key can claim the name while
  // the recording is being played. The storage decides within its transaction.
  switch (added.outcome) {
    case AddResult::Outcome::NameTaken:
      return Refuse(409, kNameTaken);
    case AddResult::Outcome::SameBytes:
      return Accepted(200, services.storage, added.entry);
    case AddResult::Outcome::Added:
      break;
  }
  return Accepted(201, services.storage, added.entry);
}

}  // namespace board
