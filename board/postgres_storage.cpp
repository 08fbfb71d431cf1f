/*
 * Stores the board's players and entries in PostgreSQL. A call borrows a pooled connection through
 * a Lease, runs a transaction on it and turns the rows into Entry values. The mutex guards only
 * the pool, so queries on different connections can run at the same time. Writes take effect at
 * commit; a path that leaves before it changes nothing. The constructor creates the tables that
 * the other calls query. Ids travel as text and are parsed before they reach a query.
 */
#include "board/postgres_storage.h"

#include <charconv>
#include <pqxx/pqxx>
#include <stdexcept>
#include <utility>

namespace board {
namespace {

// The schema's changes, in order; the store applies those a database has not had yet. A change
// is never edited once released: a new one is added after it.
const std::vector<std::string> kSchemaChanges = {
    // 1: players (a name and the hash of the key that owns it) and their games. Arrival is the
    // id's order; the ranking index serves the top list and the ranks.
    "CREATE TABLE players ("
    "  name text PRIMARY KEY,"
    "  key_hash text NOT NULL);"
    "CREATE TABLE entries ("
    "  id bigserial PRIMARY KEY,"
    "  name text NOT NULL REFERENCES players (name),"
    "  season text NOT NULL,"
    "  score bigint NOT NULL,"
    "  energy bigint NOT NULL,"
    "  frames bigint NOT NULL,"
    "  submitted bigint NOT NULL,"
    "  sha256 text NOT NULL UNIQUE,"
    "  bytes bytea NOT NULL,"
    "  hidden boolean NOT NULL DEFAULT false);"
    "CREATE INDEX entries_ranking ON entries (season, score DESC, energy DESC, frames, id)"
    "  WHERE NOT hidden;"
    "CREATE INDEX entries_by_name ON entries (name);",
};

// Any number: the advisory lock the board's processes take while they change the schema.
constexpr std::int64_t kSchemaLock = 0x706f6e646978;  // "pondix"

// ToEntry looks these nine columns up by name, so a query that feeds it must return them all under
// these names.
constexpr char kEntryColumns[] =
    "id, name, season, score, energy, frames, submitted, sha256, hidden";
// The order of the entries_ranking index and of the comparison in RankOf. Changing one alone would
// make a place in the list differ from the computed rank. The id settles full ties: the earlier
// arrival comes first.
constexpr char kRanking[] = "score DESC, energy DESC, frames, id";

// Columns are found by name, so their order in the query does not matter and extra ones, such as
// ForEach's bytes, are ignored. as<>() throws on a null, which the schema rules out for these
// columns.
Entry ToEntry(const pqxx::row& row) {
  Entry entry;
  entry.id = row["id"].as<std::string>();
  entry.name = row["name"].as<std::string>();
  entry.result.season = row["season"].as<std::string>();
  entry.result.score = row["score"].as<std::int64_t>();
  entry.result.energy = row["energy"].as<std::int64_t>();
  entry.result.frames = row["frames"].as<std::int64_t>();
  entry.submitted = row["submitted"].as<std::int64_t>();
  entry.sha256 = row["sha256"].as<std::string>();
  entry.hidden = row["hidden"].as<bool>();
  return entry;
}

std::vector<Entry> ToEntries(const pqxx::result& rows) {
  std::vector<Entry> entries;
  entries.reserve(rows.size());
  for (const pqxx::row& row : rows) entries.push_back(ToEntry(row));
  return entries;
}

// An entry id as the database holds it; nothing for text that is not one (no query then).
std::optional<std::int64_t> ParseId(const std::string& id) {
  // from_chars skips no spaces and stops at the first non-digit, so " 12" and "12a" give nothing.
  // A number too large for 64 bits is reported in `error`. Zero and negatives are refused because
  // bigserial starts at 1.
  std::int64_t value = 0;
  const char* end = id.data() + id.size();
  const auto [stop, error] = std::from_chars(id.data(), end, value);
  if (id.empty() || error != std::errc() || stop != end || value <= 0) return std::nullopt;
  return value;
}

// A bytea value arrives in an escaped text form. binarystring decodes it to the raw bytes, zero
// bytes included; as<std::string>() would return the escaped text.
std::string Bytes(const pqxx::field& field) {
  const pqxx::binarystring bytes(field);
  return bytes.str();
}

// All changes of one run share a transaction. If one fails, those before it are undone along with
// their version rows, as PostgreSQL rolls back table definitions too.
void UpdateSchema(pqxx::connection& connection) {
  pqxx::work work(connection);
  // Held until the transaction ends. A second process waits here and then reads the version the
  // first has committed; reading it before taking the lock could apply a change twice.
  work.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
  work.exec("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
  const auto applied =
      work.exec1("SELECT coalesce(max(version), 0) FROM schema_version")[0].as<std::size_t>();
  // A database at version 2 opened by a program that knows one change stops here, before any query
  // meets tables it was not written for.
  if (applied > kSchemaChanges.size()) {
    throw std::runtime_error("the database's schema (version " + std::to_string(applied) +
                             ") is newer than this pondix-board knows (" +
                             std::to_string(kSchemaChanges.size()) + ")");
  }
  // Versions count from 1 and the vector from 0, so `applied` is also the index of the next
  // change: at version 0, change 0 runs and version 1 is recorded.
  for (std::size_t change = applied; change < kSchemaChanges.size(); ++change) {
    work.exec(kSchemaChanges[change]);
    work.exec_params("INSERT INTO schema_version (version) VALUES ($1)", change + 1);
  }
  work.commit();
}

}  // namespace

// A connection taken from the pool for one call; it goes back when the call is done, unless it
// broke.
class PostgresStorage::Lease {
 public:
  // If Take throws, the lease was never built and its destructor does not run, so nothing is given
  // back.
  explicit Lease(PostgresStorage& storage) : storage_(storage), connection_(storage.Take()) {}
  ~Lease() {
    // Declare the lease before the transaction: locals are destroyed in reverse, so the
    // transaction has ended when the connection reaches the pool. A closed connection is destroyed
    // instead of being handed to a later call.
    if (connection_ && connection_->is_open()) storage_.Give(std::move(connection_));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  pqxx::connection& operator*() { return *connection_; }

 private:
  PostgresStorage& storage_;
  std::unique_ptr<pqxx::connection> connection_;
};

// Connecting at once brings out a bad connection string at start. The error for a newer schema is
// not a pqxx::failure, so it passes through with its own words.
PostgresStorage::PostgresStorage(std::string connection)
    : connection_string_(std::move(connection)) {
  try {
    Lease lease(*this);
    UpdateSchema(*lease);
  } catch (const pqxx::failure& e) {
    throw std::runtime_error(std::string("cannot open the PostgreSQL store: ") + e.what());
  }
}

// Destroying idle_ closes the pooled connections. No call may still be running then, since its
// Lease refers back to this object.
PostgresStorage::~PostgresStorage() = default;

// Reuses the connection given back last and opens one only when none is idle, so the pool grows
// with the number of calls running at once.
std::unique_ptr<pqxx::connection> PostgresStorage::Take() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<pqxx::connection> connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
  }
  // The lock is released by now, so a slow connect does not hold up threads that take or give back
  // other connections.
  return std::make_unique<pqxx::connection>(connection_string_);
}

void PostgresStorage::Give(std::unique_ptr<pqxx::connection> connection) {
  const std::lock_guard<std::mutex> lock(mutex_);
  idle_.push_back(std::move(connection));
}

// Checks for the same bytes first, then for a name owned by another key, and only then adds the
// entry. `outcome` is set just in the first two cases; a new entry keeps its default.
AddResult PostgresStorage::AddGame(const NewGame& game) {
  Lease lease(*this);
  pqxx::work work(*lease);
  AddResult result;
  const std::string by_hash =
      std::string("SELECT ") + kEntryColumns + " FROM entries WHERE sha256 = $1";
  // Looked up before the name, so a recording sent again gets its existing entry even when it
  // comes under another name or key.
  if (const pqxx::result same = work.exec_params(by_hash, game.sha256); !same.empty()) {
    result.outcome = AddResult::Outcome::SameBytes;
    result.entry = ToEntry(same[0]);
    return result;
  }
  // The first key to send a name owns it; a name sent at the same moment waits for the other.
  work.exec_params("INSERT INTO players (name, key_hash) VALUES ($1, $2) ON CONFLICT DO NOTHING",
                   game.name, game.key_hash);
  // Reads the owner back whether the row is new or was there before. Under PostgreSQL's default
  // isolation this statement also sees a row committed while the insert was waiting.
  const auto owner = work.exec_params1("SELECT key_hash FROM players WHERE name = $1", game.name)[0]
                         .as<std::string>();
  if (owner != game.key_hash) {
    result.outcome = AddResult::Outcome::NameTaken;
    return result;  // nothing changed: the transaction is abandoned
  }
  // The first select cannot see a game that another transaction has not committed yet, so the
  // unique sha256 decides. On a conflict the insert returns no row instead of raising an error.
  const pqxx::result added = work.exec_params(
      std::string("INSERT INTO entries (name, season, score, energy, frames, submitted, sha256, "
                  "bytes) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (sha256) DO NOTHING "
                  "RETURNING ") +
          kEntryColumns,
      game.name, game.result.season, game.result.score, game.result.energy, game.result.frames,
      game.submitted, game.sha256, pqxx::binarystring(game.bytes.data(), game.bytes.size()));
  if (added.empty()) {
    // The same bytes arrived from another process meanwhile: theirs is the entry.
    work.abort();
    // A connection carries one transaction at a time, so the abort has to come first. It also
    // undoes a player row inserted above.
    pqxx::read_transaction again(*lease);
    result.outcome = AddResult::Outcome::SameBytes;
    result.entry = ToEntry(again.exec_params1(by_hash, game.sha256));
    return result;
  }
  // RETURNING supplies the id and `hidden` as the database set them.
  result.entry = ToEntry(added[0]);
  work.commit();
  return result;
}

std::vector<Entry> PostgresStorage::Top(const std::string& season, int limit) {
  Lease lease(*this);
  pqxx::read_transaction work(*lease);
  // The conditions and the order match the partial index entries_ranking. A negative limit becomes
  // 0, because PostgreSQL raises an error for a negative LIMIT.
  return ToEntries(work.exec_params(std::string("SELECT ") + kEntryColumns +
                                        " FROM entries WHERE season = $1 AND NOT hidden ORDER BY " +
                                        kRanking + " LIMIT $2",
                                    season, std::max(limit, 0)));
}

// Counts the visible entries ahead and adds one. With scores 90, 80 and 80, equal energy and
// frames, and ids 4, 7 and 9, the entry with id 9 has two ahead and gets rank 3.
std::int64_t PostgresStorage::RankOf(const Entry& entry) {
  const auto id = ParseId(entry.id);
  // 0 cannot be mistaken for a rank, since ranks start at 1.
  if (!id) return 0;
  Lease lease(*this);
  pqxx::read_transaction work(*lease);
  // Entries ahead: a higher score; the same and more energy; the same and fewer frames; the
  // same and earlier.
  return 1 + work.exec_params1(
                     "SELECT count(*) FROM entries WHERE season = $1 AND NOT hidden AND "
                     "(score > $2 OR (score = $2 AND (energy > $3 OR (energy = $3 AND "
                     "(frames < $4 OR (frames = $4 AND id < $5))))))",
                     entry.result.season, entry.result.score, entry.result.energy,
                     entry.result.frames, *id)[0]
                 .as<std::int64_t>();
}

// Finds hidden entries as well; the caller can tell them by Entry's `hidden`.
std::optional<Entry> PostgresStorage::Game(const std::string& id) {
  const auto number = ParseId(id);
  if (!number) return std::nullopt;
  Lease lease(*this);
  pqxx::read_transaction work(*lease);
  const pqxx::result rows = work.exec_params(
      std::string("SELECT ") + kEntryColumns + " FROM entries WHERE id = $1", *number);
  if (rows.empty()) return std::nullopt;
  return ToEntry(rows[0]);
}

// Recordings are read only here and in ForEach, so the lists do not carry their bytes.
std::optional<std::string> PostgresStorage::GameBytes(const std::string& id) {
  const auto number = ParseId(id);
  if (!number) return std::nullopt;
  Lease lease(*this);
  pqxx::read_transaction work(*lease);
  const pqxx::result rows = work.exec_params("SELECT bytes FROM entries WHERE id = $1", *number);
  if (rows.empty()) return std::nullopt;
  return Bytes(rows[0][0]);
}

// Games of all seasons are ranked together, not season by season. An unknown name gives an empty
// list.
std::vector<Entry> PostgresStorage::PlayerGames(const std::string& name) {
  Lease lease(*this);
  pqxx::read_transaction work(*lease);
  return ToEntries(work.exec_params(std::string("SELECT ") + kEntryColumns +
                                        " FROM entries WHERE name = $1 AND NOT hidden ORDER BY " +
                                        kRanking,
                                    name));
}

std::vector<std::string> PostgresStorage::Seasons() {
  Lease lease(*this);
  pqxx::read_transaction work(*lease);
  std::vector<std::string> seasons;
  // min(id) is a season's first arrival. Seasons whose first ids are 1 and 40 come out with the
  // second one in front.
  for (const pqxx::row& row :
       work.exec("SELECT season FROM entries GROUP BY season ORDER BY min(id) DESC")) {
    seasons.push_back(row[0].as<std::string>());
  }
  return seasons;
}

std::optional<std::string> PostgresStorage::NameOwner(const std::string& name) {
  Lease lease(*this);
  pqxx::read_transaction work(*lease);
  const pqxx::result rows = work.exec_params("SELECT key_hash FROM players WHERE name = $1", name);
  if (rows.empty()) return std::nullopt;
  return rows[0][0].as<std::string>();
}

std::int64_t PostgresStorage::DeletePlayer(const std::string& name) {
  Lease lease(*this);
  pqxx::work work(*lease);
  // Entries go first: they reference players without a cascade, so deleting a player who still has
  // games would fail.
  const pqxx::result removed = work.exec_params("DELETE FROM entries WHERE name = $1", name);
  work.exec_params("DELETE FROM players WHERE name = $1", name);
  work.commit();
  // Counts the entries, not the player row, so a name without games gives 0. The result lives in
  // the client and stays readable after the commit.
  return removed.affected_rows();
}

// The row and its sha256 stay, so sending a hidden recording again finds the hidden entry and adds
// no new one.
bool PostgresStorage::Hide(const std::string& id) {
  const auto number = ParseId(id);
  if (!number) return false;
  Lease lease(*this);
  pqxx::work work(*lease);
  const pqxx::result hidden =
      work.exec_params("UPDATE entries SET hidden = true WHERE id = $1", *number);
  work.commit();
  // An UPDATE counts the rows it matches, so hiding an entry twice gives true both times; false
  // means there is no such id.
  return hidden.affected_rows() > 0;
}

// Covers the games stored now. One added later under the same name starts visible.
bool PostgresStorage::HideName(const std::string& name) {
  Lease lease(*this);
  pqxx::work work(*lease);
  const pqxx::result hidden =
      work.exec_params("UPDATE entries SET hidden = true WHERE name = $1", name);
  work.commit();
  return hidden.affected_rows() > 0;
}

// Walks the entries by rising id, hidden ones included. Starting each page after the last id
// visited, not at an offset, keeps rows from shifting between pages when others are deleted.
void PostgresStorage::ForEach(const std::function<void(const Entry&, const std::string& bytes,
                                                       const std::string& key_hash)>& visit) {
  // A page at a time, so that a large board is never held in memory whole.
  constexpr int kPage = 200;
  std::int64_t after = 0;
  for (;;) {
    // Outlives the block below, which ends the transaction and gives the connection back. `visit`
    // therefore holds no connection of this walk and may itself call the store.
    pqxx::result page;
    {
      Lease lease(*this);
      pqxx::read_transaction work(*lease);
      page = work.exec_params(
          "SELECT e.id, e.name, e.season, e.score, e.energy, e.frames, e.submitted, e.sha256, "
          "e.hidden, e.bytes, p.key_hash FROM entries e JOIN players p ON p.name = e.name "
          "WHERE e.id > $1 ORDER BY e.id LIMIT $2",
          after, kPage);
    }
    for (const pqxx::row& row : page) {
      visit(ToEntry(row), Bytes(row["bytes"]), row["key_hash"].as<std::string>());
      after = row["id"].as<std::int64_t>();
    }
    // A short page is the last one. With exactly 400 entries the third page is empty and ends the
    // walk.
    if (page.size() < static_cast<std::size_t>(kPage)) return;
  }
}

// Keeps the exported id, and with it the arrival order that breaks ties. An entry whose id or
// sha256 is already present is skipped and gives false.
bool PostgresStorage::Import(const Entry& entry, const std::string& bytes,
                             const std::string& key_hash) {
  const auto id = ParseId(entry.id);
  if (!id) throw std::invalid_argument("an exported entry's id is not a number: " + entry.id);
  Lease lease(*this);
  pqxx::work work(*lease);
  // A name already owned here keeps its key hash, and the game is still added under it.
  work.exec_params("INSERT INTO players (name, key_hash) VALUES ($1, $2) ON CONFLICT DO NOTHING",
                   entry.name, key_hash);
  const pqxx::result added = work.exec_params(
      "INSERT INTO entries (id, name, season, score, energy, frames, submitted, sha256, bytes, "
      "hidden) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) ON CONFLICT DO NOTHING",
      *id, entry.name, entry.result.season, entry.result.score, entry.result.energy,
      entry.result.frames, entry.submitted, entry.sha256,
      pqxx::binarystring(bytes.data(), bytes.size()), entry.hidden);
  // New games arrive after every imported one.
  work.exec(
      "SELECT setval(pg_get_serial_sequence('entries', 'id'), "
      "greatest((SELECT max(id) FROM entries), 1))");
  // Inserting an explicit id does not move the sequence, hence the setval above: with a largest id
  // of 57 the next AddGame draws 58 and not an id already in use.
  work.commit();
  return added.affected_rows() > 0;
}

}  // namespace board
