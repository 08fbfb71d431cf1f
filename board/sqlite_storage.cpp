/*
 * Stores the board's players and games in one SQLite file. A call borrows a connection from a
 * mutex-guarded pool through a Lease and runs its statements on it. Calls that look first and
 * write afterwards do both inside a Transaction, which takes the write lock at its start, so no
 * other writer comes in between. Declare the lease first, then the transaction, then the
 * statements: they end in reverse, which leaves the connection idle when it returns to the pool.
 */
#include "board/sqlite_storage.h"

#include <charconv>
#include <utility>

#include "board/sqlite_statement.h"

namespace board {
namespace {

// The schema's versions, in order: a file at version N gets the changes after N applied at start.
const char* const kSchemaChanges[] = {
    // 1: players own names by their key's hash; games keep the recording and what its check
    // found. Arrival is the id's order. The index serves the top list and a game's rank.
    "CREATE TABLE players (name TEXT PRIMARY KEY, key_hash TEXT NOT NULL);"
    "CREATE TABLE games (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
    " season TEXT NOT NULL, score INTEGER NOT NULL, energy INTEGER NOT NULL,"
    " frames INTEGER NOT NULL, submitted INTEGER NOT NULL, sha256 TEXT NOT NULL UNIQUE,"
    " hidden INTEGER NOT NULL DEFAULT 0, bytes BLOB NOT NULL);"
    "CREATE INDEX games_rank ON games (season, hidden, score DESC, energy DESC, frames, id);"
    "CREATE INDEX games_name ON games (name);",
    // 2: the seasons and the first arrival in each, read from an index instead of every game.
    "CREATE INDEX games_season_arrival ON games (season, hidden, id);",
};

// ReadEntry reads by position, so this order and its column numbers 0 to 8 must change together.
// ForEach repeats the same nine before its own two.
constexpr const char* kEntryColumns =
    "id, name, season, score, energy, frames, submitted, sha256, hidden";

Entry ReadEntry(const Statement& s) {
  Entry e;
  e.id = std::to_string(s.Int(0));
  e.name = s.Text(1);
  e.result.season = s.Text(2);
  e.result.score = s.Int(3);
  e.result.energy = s.Int(4);
  e.result.frames = s.Int(5);
  e.submitted = s.Int(6);
  e.sha256 = s.Text(7);
  e.hidden = s.Int(8) != 0;
  return e;
}

// `rest` goes into the SQL as it stands, so it must be fixed text with placeholders; values are
// bound afterwards.
std::string Select(const char* rest) {
  return std::string("SELECT ") + kEntryColumns + " FROM games " + rest;
}

// An id as the database keeps it; nothing for text that is not a plain decimal number.
std::optional<std::int64_t> ParseId(const std::string& id) {
  std::int64_t value = 0;
  // Eighteen digits stay below the 64-bit limit of about 9.2 quintillion, so no accepted length
  // can overflow.
  if (id.empty() || id.size() > 18) return std::nullopt;
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
  // "12a" stops before the end and is refused, as are zero and negatives, which AUTOINCREMENT does
  // not hand out.
  if (ec != std::errc() || end != id.data() + id.size() || value <= 0) return std::nullopt;
  return value;
}

// BEGIN IMMEDIATE ... COMMIT, rolled back when left by an exception.
class Transaction {
 public:
  // With the write lock taken at BEGIN, a second writer waits here, up to the busy timeout. A
  // plain BEGIN could read first and then fail when it tried to write.
  explicit Transaction(sqlite3* db) : db_(db) { Exec(db_, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    // Also covers plain early returns. The result is ignored because a destructor must not throw.
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    Exec(db_, "COMMIT");
    // Reached only when COMMIT succeeded; if it throws, the destructor still rolls back.
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

}  // namespace

// A connection taken from the pool for one call, given back when the call ends.
class SqliteStorage::Lease {
 public:
  Lease(SqliteStorage& owner, sqlite3* db) : owner_(owner), db_(db) {}
  ~Lease() { owner_.Give(db_); }
  // Take can still return a Lease by value, since C++17 builds it directly in the caller. One
  // lease thus gives its connection back exactly once.
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  sqlite3* get() const { return db_; }
  // Lets a lease stand wherever Statement, Exec or SQLite itself wants the connection.
  operator sqlite3*() const { return db_; }

 private:
  SqliteStorage& owner_;
  sqlite3* db_;
};

// Applies the changes the file has not had yet, then leaves its connection in the pool for the
// first call.
SqliteStorage::SqliteStorage(std::filesystem::path file) : file_(std::move(file)) {
  Lease db = Take();
  // WAL lets readers go on while one writer commits; it is kept in the file.
  Exec(db, "PRAGMA journal_mode=WAL");
  // Begun after the journal mode is set, because SQLite cannot switch to WAL inside a transaction.
  // Processes starting together take turns here, and the later one reads the version the earlier
  // one committed.
  Transaction t(db);
  Exec(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  Statement current(db, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
  current.Step();
  std::int64_t version = current.Int(0);
  const std::int64_t known = std::size(kSchemaChanges);
  if (version > known)
    throw SqliteError("the board's file " + file_.string() + " was made by a newer pondix-board");
  // `version` counts the changes applied, so it is also the index of the next: a file at version 1
  // runs kSchemaChanges[1] and records version 2.
  for (; version < known; ++version) {
    Exec(db, kSchemaChanges[version]);
    Statement(db, "INSERT INTO schema_version (version) VALUES (?)").Bind(1, version + 1).Run();
  }
  // The changes and their version rows are committed together, so a failed change leaves the file
  // at its former version.
  t.Commit();
}

SqliteStorage::~SqliteStorage() = default;

sqlite3* SqliteStorage::Open() {
  sqlite3* db = nullptr;
  // NOMUTEX turns off SQLite's own locking of a connection. That rests on a Lease keeping each
  // connection to one call at a time.
  int rc =
      sqlite3_open_v2(file_.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails. It carries the message and
    // must still be closed, so the words are copied first.
    std::string words = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw SqliteError("cannot open the board's file " + file_.string() + ": " + words);
  }
  // A locked file is retried for up to 10 seconds before the call fails.
  sqlite3_busy_timeout(db, 10000);
  try {
    // FULL: the write-ahead log is synced at every commit, so an answered submission survives a
    // power loss too, not only a crash of the process (which NORMAL would already survive).
    Exec(db, "PRAGMA synchronous=FULL");
  } catch (...) {
    // Nothing owns the connection yet, so it has to be closed by hand before the error goes on.
    sqlite3_close(db);
    throw;
  }
  return db;
}

SqliteStorage::Lease SqliteStorage::Take() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      // release() empties the pool's element, so pop_back does not close the connection the lease
      // now holds.
      sqlite3* db = idle_.back().release();
      idle_.pop_back();
      return Lease(*this, db);
    }
  }
  // Opened outside the lock, so threads that take or give back other connections need not wait for
  // the file.
  return Lease(*this, Open());
}

void SqliteStorage::Give(sqlite3* db) {
  std::lock_guard lock(mutex_);
  idle_.emplace_back(db);
}

// The constructor has recorded at least one version, so the maximum is not NULL; with the changes
// above it is 2.
int SqliteStorage::SchemaVersion() {
  Lease db = Take();
  Statement s(db, "SELECT MAX(version) FROM schema_version");
  s.Step();
  return static_cast<int>(s.Int(0));
}

// Answers with the first that applies: the same bytes, a name owned by another key, or a new game.
// The transaction spans the checks and the inserts, so two callers cannot both find a name free.
AddResult SqliteStorage::AddGame(const NewGame& game) {
  Lease db = Take();
  Transaction t(db);
  AddResult result;
  Statement same(db, Select("WHERE sha256 = ?"));
  same.Bind(1, game.sha256);
  // Checked before the name, so a known recording returns its entry whatever name or key it comes
  // with.
  if (same.Step()) {
    result.outcome = AddResult::Outcome::SameBytes;
    result.entry = ReadEntry(same);
    return result;  // nothing changed: the rollback ends the transaction
  }
  Statement owner(db, "SELECT key_hash FROM players WHERE name = ?");
  owner.Bind(1, game.name);
  if (owner.Step()) {
    if (owner.Text(0) != game.key_hash) {
      result.outcome = AddResult::Outcome::NameTaken;
      return result;
    }
  } else {
    // Needs no conflict clause: the write lock has been held since before the look-up. The new
    // name is committed together with its game or not at all.
    Statement(db, "INSERT INTO players (name, key_hash) VALUES (?, ?)")
        .Bind(1, game.name)
        .Bind(2, game.key_hash)
        .Run();
  }
  Statement insert(db,
                   "INSERT INTO games (name, season, score, energy, frames, submitted, sha256,"
                   " bytes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  // `hidden` is left out, so the column's default makes a new game visible.
  insert.Bind(1, game.name)
      .Bind(2, game.result.season)
      .Bind(3, game.result.score)
      .Bind(4, game.result.energy)
      .Bind(5, game.result.frames)
      .Bind(6, game.submitted)
      .Bind(7, game.sha256)
      .BindBlob(8, game.bytes)
      .Run();
  // `id` is the table's rowid, and SQLite keeps the last one per connection, so inserts on other
  // connections do not disturb it. Read it before anything else is inserted on this one.
  result.entry.id = std::to_string(sqlite3_last_insert_rowid(db));
  result.entry.name = game.name;
  result.entry.result = game.result;
  result.entry.submitted = game.submitted;
  result.entry.sha256 = game.sha256;
  t.Commit();
  return result;
}

// Fixing season and hidden and then sorting in ranking order follows the columns of games_rank, so
// SQLite can read the rows in order and stop at the limit.
std::vector<Entry> SqliteStorage::Top(const std::string& season, int limit) {
  Lease db = Take();
  Statement s(db, Select("WHERE season = ? AND hidden = 0"
                         " ORDER BY score DESC, energy DESC, frames, id LIMIT ?"));
  s.Bind(1, season).Bind(2, static_cast<std::int64_t>(limit));
  std::vector<Entry> entries;
  while (s.Step()) entries.push_back(ReadEntry(s));
  return entries;
}

// One more than the number of visible games ahead. For score 50, energy 7 and 900 frames, a game
// with 50, 7 and 880 is ahead, while one with 50, 6 and 100 is not, as energy is compared before
// frames.
std::int64_t SqliteStorage::RankOf(const Entry& entry) {
  auto id = ParseId(entry.id);
  Lease db = Take();
  Statement s(db,
              "SELECT COUNT(*) FROM games WHERE season = ?1 AND hidden = 0 AND (score > ?2 OR"
              " (score = ?2 AND (energy > ?3 OR (energy = ?3 AND (frames < ?4 OR"
              " (frames = ?4 AND id < ?5))))))");
  // An id that does not parse is bound as 0. Stored ids are above that, so games with an equal
  // result do not count as ahead.
  s.Bind(1, entry.result.season)
      .Bind(2, entry.result.score)
      .Bind(3, entry.result.energy)
      .Bind(4, entry.result.frames)
      .Bind(5, id.value_or(0));
  s.Step();
  return s.Int(0) + 1;
}

// Hidden games are found too, with `hidden` set in the entry. Text that is no id is answered
// without taking a connection.
std::optional<Entry> SqliteStorage::Game(const std::string& id) {
  auto number = ParseId(id);
  if (!number) return std::nullopt;
  Lease db = Take();
  Statement s(db, Select("WHERE id = ?"));
  s.Bind(1, *number);
  if (!s.Step()) return std::nullopt;
  return ReadEntry(s);
}

// Does not filter on `hidden` either. No value means an unknown id, while a recording of no bytes
// gives an empty string.
std::optional<std::string> SqliteStorage::GameBytes(const std::string& id) {
  auto number = ParseId(id);
  if (!number) return std::nullopt;
  Lease db = Take();
  Statement s(db, "SELECT bytes FROM games WHERE id = ?");
  s.Bind(1, *number);
  if (!s.Step()) return std::nullopt;
  return s.Blob(0);
}

// The ranking runs across seasons, and the id puts the earlier of two equal games first.
std::vector<Entry> SqliteStorage::PlayerGames(const std::string& name) {
  Lease db = Take();
  Statement s(db, Select("WHERE name = ? AND hidden = 0"
                         " ORDER BY score DESC, energy DESC, frames, id"));
  s.Bind(1, name);
  std::vector<Entry> entries;
  while (s.Step()) entries.push_back(ReadEntry(s));
  return entries;
}

// The query starts at the smallest season name and asks each time for the next larger one. With
// seasons a and b it yields a, b and then NULL, which ends the recursion and is filtered out. A
// board without visible games yields NULL at once, and so an empty list.
std::vector<std::string> SqliteStorage::Seasons() {
  Lease db = Take();
  // Steps from one season to the next through the index (a handful of seasons, many games),
  // then orders them by their first visible arrival.
  Statement s(db,
              "WITH RECURSIVE s(season) AS ("
              " SELECT (SELECT season FROM games WHERE hidden = 0 ORDER BY season LIMIT 1)"
              " UNION ALL SELECT (SELECT season FROM games WHERE hidden = 0 AND season > s.season"
              " ORDER BY season LIMIT 1) FROM s WHERE s.season IS NOT NULL)"
              " SELECT season FROM s WHERE season IS NOT NULL ORDER BY"
              " (SELECT MIN(id) FROM games WHERE season = s.season AND hidden = 0) DESC");
  std::vector<std::string> seasons;
  while (s.Step()) seasons.push_back(s.Text(0));
  return seasons;
}

// Returns the stored hash of the key. A name nobody has sent gives no value.
std::optional<std::string> SqliteStorage::NameOwner(const std::string& name) {
  Lease db = Take();
  Statement s(db, "SELECT key_hash FROM players WHERE name = ?");
  s.Bind(1, name);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

std::int64_t SqliteStorage::DeletePlayer(const std::string& name) {
  Lease db = Take();
  Transaction t(db);
  Statement(db, "DELETE FROM games WHERE name = ?").Bind(1, name).Run();
  // sqlite3_changes reports the latest statement only, so the count of games must be taken before
  // the player row is deleted.
  std::int64_t removed = sqlite3_changes(db);
  Statement(db, "DELETE FROM players WHERE name = ?").Bind(1, name).Run();
  t.Commit();
  return removed;
}

// Needs no Transaction: a single UPDATE commits by itself. The row keeps its sha256, so AddGame
// still recognises the recording.
bool SqliteStorage::Hide(const std::string& id) {
  auto number = ParseId(id);
  if (!number) return false;
  Lease db = Take();
  Statement(db, "UPDATE games SET hidden = 1 WHERE id = ?").Bind(1, *number).Run();
  // Counts matched rows, so an already hidden game gives true again.
  return sqlite3_changes(db) > 0;
}

// Marks the name's present games only. The player row stays, so the name keeps its owner.
bool SqliteStorage::HideName(const std::string& name) {
  Lease db = Take();
  Statement(db, "UPDATE games SET hidden = 1 WHERE name = ?").Bind(1, name).Run();
  return sqlite3_changes(db) > 0;
}

// One statement stays open for the whole walk, so `visit` sees the file as it was at the first
// step, and games added meanwhile are left out. The lease is held throughout; a call to the store
// from `visit` uses another connection.
void SqliteStorage::ForEach(const std::function<void(const Entry&, const std::string& bytes,
                                                     const std::string& key_hash)>& visit) {
  Lease db = Take();
  // The LEFT JOIN keeps a game in the walk even when its name has no player row. The first nine
  // columns are in ReadEntry's order.
  Statement s(db,
              "SELECT g.id, g.name, g.season, g.score, g.energy, g.frames, g.submitted,"
              " g.sha256, g.hidden, g.bytes, COALESCE(p.key_hash, '')"
              " FROM games g LEFT JOIN players p ON p.name = g.name ORDER BY g.id");
  while (s.Step()) visit(ReadEntry(s), s.Blob(9), s.Text(10));
}

bool SqliteStorage::Import(const Entry& entry, const std::string& bytes,
                           const std::string& key_hash) {
  auto id = ParseId(entry.id);
  if (!id) return false;
  Lease db = Take();
  Transaction t(db);
  // Either match skips the game: its id is taken, or its bytes are already here under another id.
  // This comes before the player insert, so a skipped game adds no name.
  Statement present(db, "SELECT 1 FROM games WHERE id = ? OR sha256 = ?");
  present.Bind(1, *id).Bind(2, entry.sha256);
  if (present.Step()) return false;
  // The name's owner already on this board stays its owner.
  Statement(db, "INSERT OR IGNORE INTO players (name, key_hash) VALUES (?, ?)")
      .Bind(1, entry.name)
      .Bind(2, key_hash)
      .Run();
  Statement insert(db,
                   "INSERT INTO games (id, name, season, score, energy, frames, submitted,"
                   " sha256, hidden, bytes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // The exported id is kept, so ties rank as they did before. AUTOINCREMENT goes on from the
  // largest id the table has held: after importing id 300, the next new game gets at least 301.
  insert.Bind(1, *id)
      .Bind(2, entry.name)
      .Bind(3, entry.result.season)
      .Bind(4, entry.result.score)
      .Bind(5, entry.result.energy)
      .Bind(6, entry.result.frames)
      .Bind(7, entry.submitted)
      .Bind(8, entry.sha256)
      .Bind(9, std::int64_t{entry.hidden ? 1 : 0})
      .BindBlob(10, bytes)
      .Run();
  t.Commit();
  return true;
}

}  // namespace board
