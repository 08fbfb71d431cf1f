/*
 * Turns the outcome of checking one recording into a verdict, and the verdict into the JSON the
 * board reads. A recording that failed to read goes through RefuseUnread; one that was played goes
 * through JudgeCheck, which tests the reasons for refusal in order and accepts only what passes
 * them all. Both build refusals with Refused, and whether a refusal is set decides which of its
 * two shapes ToJson writes.
 */
#include "game/check/check_verdict.h"

#include <cctype>
#include <utility>

#include "game/shell/replay_player.h"

namespace pondix {
namespace {

// The reader's words as a sentence of their own: a capital first, a full stop last.
std::string Sentence(std::string words) {
  // An empty string has no first or last character to touch and comes back empty. The cast to
  // unsigned char is needed because toupper is undefined for a negative char, such as a byte of a
  // UTF-8 letter.
  if (!words.empty())
    words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
  if (!words.empty() && words.back() != '.') words += '.';
  return words;
}

CheckVerdict Refused(Refusal refusal, std::string message) {
  CheckVerdict verdict;
  verdict.refusal = refusal;
  verdict.message = std::move(message);
  return verdict;
}

}  // namespace

std::string RefusalWord(Refusal refusal) {
  switch (refusal) {
    case Refusal::Damaged:
      return "damaged";
    case Refusal::Version:
      return "version";
    case Refusal::OutOfStep:
      return "out_of_step";
    case Refusal::NoGame:
      return "no_game";
    case Refusal::Unreadable:
      return "unreadable";
    // Shares the return after the switch, which also gives a word to a value outside the
    // enumerators.
    case Refusal::Stopped:
      break;
  }
  return "stopped";
}

nlohmann::ordered_json CheckVerdict::ToJson(const std::string& game_version) const {
  if (refusal) return {{"error", RefusalWord(*refusal)}, {"message", message}};
  return {{"version", game_version},
          {"end_line", end_line},
          {"best", {{"score", best.score}, {"energy", best.energy}, {"frames", best.frames}}},
          {"kept", kept}};
}

CheckVerdict JudgeCheck(int exit_code, const std::string& end_output,
                        const std::optional<replay::GameSummary>& best_game, long long last_frame,
                        bool stopped, bool kept) {
  // Tested before the stop, so a recording found out of step is refused for good even if the
  // program was told to end meanwhile.
  if (exit_code == kReplayOutOfStepExitCode) {
    return Refused(Refusal::OutOfStep,
                   "This recording does not play the same under the game's rules: it is out of "
                   "step at frame " +
                       std::to_string(last_frame) + ".");
  }
  if (stopped) {
    return Refused(Refusal::Stopped,
                   "The check of this recording was stopped before its end; send it again.");
  }
  const std::string::size_type line_end = end_output.find('\n');
  // Exit code 0 alone is not enough: output without a line end, empty output included, counts as a
  // check that did not finish.
  if (exit_code != 0 || line_end == std::string::npos) {
    return Refused(Refusal::Stopped,
                   "The check of this recording could not play it to its end; send it again "
                   "later.");
  }
  if (!best_game) {
    return Refused(Refusal::NoGame,
                   "This recording holds no finished game: a game counts once it has ended and "
                   "the menu is back.");
  }
  CheckVerdict verdict;
  // Only the first line is kept, without its line end: for "ab\ncd" the find gives 2 and the
  // result is "ab".
  verdict.end_line = end_output.substr(0, line_end);
  verdict.best = *best_game;
  verdict.kept = kept;
  return verdict;
}

CheckVerdict RefuseUnread(const replay::ReplayError& error, const std::string& game_version) {
  switch (error.kind()) {
    case replay::ReplayError::Kind::Unreadable:
      return Refused(Refusal::Unreadable,
                     Sentence(std::string("the recording could not be read: ") + error.what()));
    case replay::ReplayError::Kind::OtherVersion:
      return Refused(Refusal::Version,
                     "This recording was made by another version of Pondix; the board checks "
                     "games of version " +
                         game_version + ".");
    // A file that is no replay at all is reported under the same word as a damaged one; the
    // error's own text tells them apart.
    case replay::ReplayError::Kind::NotReplay:
    case replay::ReplayError::Kind::Damaged:
      break;
  }
  return Refused(Refusal::Damaged, Sentence(error.what()));
}

}  // namespace pondix
