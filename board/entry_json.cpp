/*
 * Builds the JSON bodies of the board's answers; the rank comes from the caller.
 */
#include "board/entry_json.h"

#include "board/text_format.h"

namespace board {

nlohmann::json EntryJson(const Entry& entry, std::int64_t rank) {
  return {{"id", entry.id},
          {"rank", rank},
          {"name", entry.name},
          {"season", entry.result.season},
          {"score", entry.result.score},
          {"energy", entry.result.energy},
          {"frames", entry.result.frames},
          {"submitted", Iso8601(entry.submitted)}};
}

std::string ErrorJson(const std::string& words) {
  // Building the text through the library escapes quotes and control characters in the words.
  return nlohmann::json{{"error", words}}.dump();
}

}  // namespace board
