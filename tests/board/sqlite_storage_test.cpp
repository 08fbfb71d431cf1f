/*
 * Drives SqliteStorage against a real database file, from adding and ranking games to hiding,
 * deleting, upgrading and moving them. The fixture names one file in a temporary folder, and the
 * helper Game fills a NewGame whose owner follows from the name and whose hash follows from the
 * bytes. Tests then vary one of these to provoke a taken name or a repeated recording. Some open
 * the same file a second time, through the store or the plain SQLite API, to see what is really on
 * disk.
 */
#include "board/sqlite_storage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <thread>

#include "board/board_export.h"
#include "board/sha256.h"
#include "fake_check.h"

namespace {

using board::AddResult;
using board::NewGame;

NewGame Game(const std::string& name, std::int64_t score, std::int64_t energy, std::int64_t frames,
             const std::string& bytes, const std::string& season = "1.0.0") {
  NewGame g;
  g.name = name;
  // Derived from the name, so two games of one name share an owner unless a test overwrites this
  // field.
  g.key_hash = "hash-of-" + name;
  g.bytes = bytes;
  g.sha256 = board::Sha256Hex(bytes);
  g.result = {season, score, energy, frames};
  // The same for every game made here, so ties in the ranking cannot be settled by time and must
  // fall back to the order of adding.
  g.submitted = 1797580800;
  return g;
}

std::vector<std::string> Names(const std::vector<board::Entry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

// `folder` must stay declared before `file`, whose initializer reads its path. Members are built
// afresh for each test, and the store is opened in the test body so that a test can prepare the
// file first.
class SqliteStorageTest : public ::testing::Test {
 protected:
  board_test::TempFolder folder;
  std::filesystem::path file = folder.path() / "board.sqlite";
};

TEST_F(SqliteStorageTest, RanksByScoreThenEnergyThenFewerFramesThenArrival) {
  board::SqliteStorage s(file);
  // Arrival order is the order added.
  s.AddGame(Game("late-tie", 50, 30, 900, "a"));
  s.AddGame(Game("fewer-frames", 50, 30, 800, "b"));
  s.AddGame(Game("more-energy", 50, 40, 2000, "c"));
  s.AddGame(Game("best-score", 60, 0, 9999, "d"));
  s.AddGame(Game("later-tie", 50, 30, 900, "e"));
  s.AddGame(Game("other-season", 99, 99, 1, "f", "0.9.0"));
  auto top = s.Top("1.0.0", 100);
  // Follows the keys one at a time: 60 beats 50 even with no energy; among the 50s, energy 40 wins
  // despite 2000 frames; at energy 30, 800 frames go before 900; the two left are equal and keep
  // their order of adding. The 99 points of the other season do not enter.
  EXPECT_EQ(Names(top), (std::vector<std::string>{"best-score", "more-energy", "fewer-frames",
                                                  "late-tie", "later-tie"}));
  // Ranks count from 1 and agree with the list position even for the tie, whose entries get 4 and
  // 5 and do not share a place.
  for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(s.RankOf(top[i]), std::int64_t(i + 1));
  EXPECT_EQ(Names(s.Top("1.0.0", 2)), (std::vector<std::string>{"best-score", "more-energy"}));
  EXPECT_EQ(Names(s.Top("0.9.0", 100)), (std::vector<std::string>{"other-season"}));
  // Newest arrival comes first, not the highest version: 0.9.0 was added last.
  EXPECT_EQ(s.Seasons(), (std::vector<std::string>{"0.9.0", "1.0.0"}));
}

TEST_F(SqliteStorageTest, SameBytesGiveTheFirstEntryAndNamesBelongToTheirFirstKey) {
  board::SqliteStorage s(file);
  AddResult first = s.AddGame(Game("frog", 10, 90, 500, "bytes"));
  EXPECT_EQ(first.outcome, AddResult::Outcome::Added);
  // Another name and another key, but equal bytes give an equal SHA-256, so the answer is the
  // existing entry under its first name.
  NewGame again = Game("someone", 10, 90, 500, "bytes");
  AddResult second = s.AddGame(again);
  EXPECT_EQ(second.outcome, AddResult::Outcome::SameBytes);
  EXPECT_EQ(second.entry.id, first.entry.id);
  EXPECT_EQ(second.entry.name, "frog");

  NewGame thief = Game("frog", 20, 90, 500, "other bytes");
  // Needed because Game would give a second "frog" the rightful owner's hash, and the game would
  // then be accepted.
  thief.key_hash = "another key";
  EXPECT_EQ(s.AddGame(thief).outcome, AddResult::Outcome::NameTaken);
  EXPECT_EQ(s.PlayerGames("frog").size(), 1u);
  EXPECT_EQ(s.NameOwner("frog"), "hash-of-frog");
  EXPECT_EQ(s.AddGame(Game("frog", 20, 90, 500, "more bytes")).outcome, AddResult::Outcome::Added);
}

TEST_F(SqliteStorageTest, AnEntryReadsBackAsItWasAdded) {
  board::SqliteStorage s(file);
  // The length is passed because the text starts with a zero byte; without it the string would be
  // empty. Three raw bytes, a space and nine letters make 13.
  NewGame g = Game("Zoë", 60, 40, 24499, std::string("\0\x01\xff recording", 13));
  AddResult added = s.AddGame(g);
  auto entry = s.Game(added.entry.id);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "Zoë");
  EXPECT_EQ(entry->result.season, "1.0.0");
  EXPECT_EQ(entry->result.score, 60);
  EXPECT_EQ(entry->result.energy, 40);
  EXPECT_EQ(entry->result.frames, 24499);
  EXPECT_EQ(entry->submitted, 1797580800);
  EXPECT_EQ(entry->sha256, g.sha256);
  EXPECT_EQ(s.GameBytes(added.entry.id), g.bytes);
  // Ids come in as text, so each of these must find nothing: an unknown number, words, SQL behind
  // a leading 1, a negative number, and twenty nines, which overflow 64 bits.
  for (const char* id : {"999", "abc", "", "1 OR 1=1", "-1", "99999999999999999999"})
    EXPECT_FALSE(s.Game(id)) << id;
}

TEST_F(SqliteStorageTest, DeleteAndHideTakeGamesOffTheLists) {
  board::SqliteStorage s(file);
  auto a = s.AddGame(Game("a", 10, 10, 10, "1")).entry;
  s.AddGame(Game("a", 20, 10, 10, "2"));
  auto b = s.AddGame(Game("b", 30, 10, 10, "3")).entry;
  s.AddGame(Game("c", 40, 10, 10, "4"));

  EXPECT_TRUE(s.Hide(b.id));
  // The result tells whether an entry matched, so an unknown id gives false, not an error.
  EXPECT_FALSE(s.Hide("424242"));
  // Hiding takes the entry off the lists but does not remove it: it can still be read by id, with
  // its flag set.
  EXPECT_TRUE(s.Game(b.id)->hidden);
  EXPECT_EQ(Names(s.Top("1.0.0", 100)), (std::vector<std::string>{"c", "a", "a"}));
  EXPECT_TRUE(s.HideName("c"));
  EXPECT_FALSE(s.HideName("nobody"));
  EXPECT_EQ(Names(s.Top("1.0.0", 100)), (std::vector<std::string>{"a", "a"}));

  // Returns how many games went with the name, here the two of "a".
  EXPECT_EQ(s.DeletePlayer("a"), 2);
  EXPECT_FALSE(s.NameOwner("a"));
  EXPECT_FALSE(s.Game(a.id));
  // The games of "b" and "c" still exist but stay hidden, so nothing is left to list.
  EXPECT_TRUE(s.Top("1.0.0", 100).empty());
  // The name is free again, and the same bytes make a new entry.
  NewGame back = Game("a", 10, 10, 10, "1");
  // A key other than the first owner's shows that the name itself was released, not just its
  // games.
  back.key_hash = "a new key";
  EXPECT_EQ(s.AddGame(back).outcome, AddResult::Outcome::Added);
}

TEST_F(SqliteStorageTest, EntriesSurviveReopeningAndTheSchemaIsVersioned) {
  std::string id;
  {
    // The inner scope closes this store, so the entry found afterwards has to come from the file.
    board::SqliteStorage s(file);
    EXPECT_EQ(s.SchemaVersion(), 2);
    id = s.AddGame(Game("frog", 10, 90, 500, "bytes")).entry.id;
  }
  board::SqliteStorage again(file);
  EXPECT_EQ(again.SchemaVersion(), 2);
  ASSERT_TRUE(again.Game(id));

  // A file of a newer board is not touched.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Adds a row beside what the table already holds, so the store has to notice the 99 among the
  // rows.
  sqlite3_exec(db, "INSERT INTO schema_version VALUES (99)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // The refusal comes from the constructor, so no store object exists that could write to the
  // newer file.
  EXPECT_THROW(board::SqliteStorage newer(file), std::runtime_error);
}

TEST_F(SqliteStorageTest, AnOlderFileGetsTheSeasonIndexAndListsItsSeasonsNewestFirst) {
  // A file as the first schema made it: seasons 1.0.0, then 2.0.0, then 1.0.0 again, and a
  // season whose only game is hidden.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const char* old_file =
      "CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES "
      "(1);"
      "CREATE TABLE players (name TEXT PRIMARY KEY, key_hash TEXT NOT NULL);"
      "CREATE TABLE games (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
      " season TEXT NOT NULL, score INTEGER NOT NULL, energy INTEGER NOT NULL,"
      " frames INTEGER NOT NULL, submitted INTEGER NOT NULL, sha256 TEXT NOT NULL UNIQUE,"
      " hidden INTEGER NOT NULL DEFAULT 0, bytes BLOB NOT NULL);"
      "CREATE INDEX games_rank ON games (season, hidden, score DESC, energy DESC, frames, id);"
      "CREATE INDEX games_name ON games (name);"
      "INSERT INTO players VALUES ('frog', 'hash-of-frog');"
      "INSERT INTO games (name, season, score, energy, frames, submitted, sha256, hidden, bytes)"
      " VALUES ('frog', '1.0.0', 10, 1, 1, 1, 'a', 0, 'a'), ('frog', '2.0.0', 10, 1, 1, 1, 'b', 0,"
      " 'b'), ('frog', '1.0.0', 10, 1, 1, 1, 'c', 0, 'c'), ('frog', '3.0.0', 10, 1, 1, 1, 'd', 1,"
      " 'd');";
  ASSERT_EQ(sqlite3_exec(db, old_file, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  board::SqliteStorage s(file);
  EXPECT_EQ(s.SchemaVersion(), 2);
  // Seasons are ordered by their first game. 1.0.0 has games 1 and 3 and 2.0.0 has game 2, so
  // 2.0.0 leads; ordering by the latest game would put 1.0.0 first. 3.0.0 is missing because its
  // one game is hidden.
  EXPECT_EQ(s.Seasons(), (std::vector<std::string>{"2.0.0", "1.0.0"}));
  s.AddGame(Game("toad", 5, 1, 1, "e", "0.9.0"));
  // The new season starts with the latest game, so it goes to the front although its version
  // number is the lowest.
  EXPECT_EQ(s.Seasons(), (std::vector<std::string>{"0.9.0", "2.0.0", "1.0.0"}));

  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* index = nullptr;
  sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'games_season_arrival'", -1,
                     &index, nullptr);
  // A row means the index exists; without it the step would give SQLITE_DONE.
  EXPECT_EQ(sqlite3_step(index), SQLITE_ROW) << "the season index was not made";
  // The statement must be finalized before the close, since sqlite3_close refuses with SQLITE_BUSY
  // while one is open.
  sqlite3_finalize(index);
  sqlite3_close(db);
}

TEST_F(SqliteStorageTest, ThreadsAddingAtOnceLoseNothing) {
  board::SqliteStorage s(file);
  std::vector<std::thread> threads;
  // Eight threads share one store and add 25 games each, 200 in all. `t` is captured by value
  // because the loop goes on changing it. The bytes "t/i" differ for every game and each thread
  // has its own name, so no add may end as SameBytes or NameTaken.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i)
        s.AddGame(
            Game("p" + std::to_string(t), i, t, 100, std::to_string(t) + "/" + std::to_string(i)));
    });
  // Joined before counting, and before the store and the vector that the threads depend on go
  // away.
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(s.PlayerGames("p" + std::to_string(t)).size(), 25u);
}

TEST_F(SqliteStorageTest, ExportAndImportCarryEveryEntryAsItWas) {
  board::SqliteStorage s(file);
  auto a = s.AddGame(Game("a", 10, 10, 10, "one")).entry;
  auto b = s.AddGame(Game("b", 30, 10, 10, "two")).entry;
  // Hidden before the export, to see that hidden entries are carried over and arrive still hidden.
  s.Hide(b.id);
  board_test::TempFolder out;
  board::ExportBoard(s, out.path());

  board::SqliteStorage copy(out.path() / "copy.sqlite");
  board::ImportCount count = board::ImportBoard(copy, out.path());
  EXPECT_EQ(count.added, 2);
  EXPECT_EQ(count.refused, 0);
  // Looked up by the id from the first store: an import keeps ids and does not number the entries
  // anew.
  auto b2 = copy.Game(b.id);
  ASSERT_TRUE(b2);
  EXPECT_TRUE(b2->hidden);
  EXPECT_EQ(b2->sha256, b.sha256);
  EXPECT_EQ(copy.GameBytes(a.id), "one");
  EXPECT_EQ(copy.NameOwner("a"), "hash-of-a");
  // A second import into the same store finds both entries there and counts them as present.
  EXPECT_EQ(board::ImportBoard(copy, out.path()).present, 2);

  // A recording changed after the export is refused, not imported.
  board::SqliteStorage third(out.path() / "third.sqlite");
  {
    // Truncating replaces the recording, so its bytes no longer match the sha256 listed for it.
    // The block closes the stream, and so flushes it, before the import reads the folder.
    std::ofstream tamper(out.path() / "games" / (a.id + ".replay"), std::ios::trunc);
    tamper << "forged";
  }
  count = board::ImportBoard(third, out.path());
  // One bad recording does not stop the import: "b" still gets in.
  EXPECT_EQ(count.added, 1);
  EXPECT_EQ(count.refused, 1);
  EXPECT_FALSE(third.Game(a.id));

  // A line whose id is not a plain number names no file: refused, nothing read beside the export.
  {
    std::ofstream list(out.path() / "entries.jsonl", std::ios::app);
    list << R"({"id":"../../etc/x","name":"n","season":"1.0.0","score":1,"energy":1,"frames":1,)"
         << R"("submitted":1,"sha256":"0","hidden":false,"key_hash":"k"})"
         << "\n";
  }
  board::SqliteStorage fourth(out.path() / "fourth.sqlite");
  // Two refusals: the forged recording of "a", still in the folder, and the line just appended. A
  // new store is used so that "b" is not already present.
  EXPECT_EQ(board::ImportBoard(fourth, out.path()).refused, 2);
}

}  // namespace
