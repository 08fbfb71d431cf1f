#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace board {

// What the board worked out by playing a recording again.
struct CheckedResult {
  std::string season;  // the game version whose rules played it
  std::int64_t score = 0;
  std::int64_t energy = 0;
  std::int64_t frames = 0;
};

// One game on the board.
struct Entry {
  std::string id;  // decimal, assigned by the storage
  std::string name;
  CheckedResult result;
  std::int64_t submitted = 0;  // seconds since 1970, UTC
  std::string sha256;          // of the recording's bytes, lower-case hex
  bool hidden = false;
};

// A game to add: the recording's bytes, its hash, who sent it and what the check found.
struct NewGame {
  std::string name;
  std::string key_hash;  // hash of the sender's key; the key itself is never stored
  std::string sha256;
  std::string bytes;
  CheckedResult result;
  std::int64_t submitted = 0;
};

struct AddResult {
  enum class Outcome { Added, SameBytes, NameTaken };
  Outcome outcome = Outcome::Added;
  Entry entry;  // the entry made, or the one the same bytes made before
};

// Where the board keeps its entries. Every method is safe to call from several threads at once,
// and several board processes may share one store: nothing of the board's lives outside it.
// A method that returns has made its change durable.
class Storage {
 public:
  virtual ~Storage() = default;

  // Adds the game in one transaction: the first key to send a name owns it (another key gets
  // NameTaken), and bytes sent before give the entry they made (SameBytes).
  virtual AddResult AddGame(const NewGame& game) = 0;

  // Entries of `season` not hidden, best first: score (higher), energy (higher), frames (fewer),
  // then arrival. At most `limit`.
  virtual std::vector<Entry> Top(const std::string& season, int limit) = 0;
  // The place of an entry within its season (1 = best), counting entries not hidden.
  virtual std::int64_t RankOf(const Entry& entry) = 0;

  virtual std::optional<Entry> Game(const std::string& id) = 0;
  virtual std::optional<std::string> GameBytes(const std::string& id) = 0;
  // A player's visible games, best first, every season.
  virtual std::vector<Entry> PlayerGames(const std::string& name) = 0;
  // The seasons with entries, newest first.
  virtual std::vector<std::string> Seasons() = 0;

  // The name's owner: its key hash, if someone owns it.
  virtual std::optional<std::string> NameOwner(const std::string& name) = 0;
  // Removes the name and all its games. Returns the number of games removed.
  virtual std::int64_t DeletePlayer(const std::string& name) = 0;

  // Operators: hide one entry, or every entry of a name. Return whether anything matched.
  virtual bool Hide(const std::string& id) = 0;
  virtual bool HideName(const std::string& name) = 0;

  // Every entry (hidden ones too) with its bytes and the owner's key hash, for export.
  virtual void ForEach(const std::function<void(const Entry&, const std::string& bytes,
                                                const std::string& key_hash)>& visit) = 0;
  // Puts back an exported entry as it was (id, arrival, hidden); an id already present is
  // left as it is. Returns whether it was added.
  virtual bool Import(const Entry& entry, const std::string& bytes,
                      const std::string& key_hash) = 0;
};

}  // namespace board
