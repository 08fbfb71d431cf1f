#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "board/storage.h"

namespace board {

// The board's entries in one SQLite file (WAL). Each call takes a connection of its own from a
// small pool, so readers never wait for each other; writers wait for one another in SQLite's busy
// handler. Every write commits with synchronous=FULL, so a call that returned survives a crash of
// the process and of the machine.
class SqliteStorage : public Storage {
 public:
  // Opens (or makes) the file and brings its schema up to date. Throws std::runtime_error with
  // SQLite's words when the file cannot be used.
  explicit SqliteStorage(std::filesystem::path file);
  ~SqliteStorage() override;

  AddResult AddGame(const NewGame& game) override;
  std::vector<Entry> Top(const std::string& season, int limit) override;
  std::int64_t RankOf(const Entry& entry) override;
  std::optional<Entry> Game(const std::string& id) override;
  std::optional<std::string> GameBytes(const std::string& id) override;
  std::vector<Entry> PlayerGames(const std::string& name) override;
  std::vector<std::string> Seasons() override;
  std::optional<std::string> NameOwner(const std::string& name) override;
  std::int64_t DeletePlayer(const std::string& name) override;
  bool Hide(const std::string& id) override;
  bool HideName(const std::string& name) override;
  void ForEach(const std::function<void(const Entry&, const std::string& bytes,
                                        const std::string& key_hash)>& visit) override;
  bool Import(const Entry& entry, const std::string& bytes, const std::string& key_hash) override;

  // The schema version the file is at after opening.
  int SchemaVersion();

 private:
  class Connection;
  class Lease;
  Lease Take();
  void Give(sqlite3* db);
  sqlite3* Open();

  std::filesystem::path file_;
  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  std::mutex mutex_;
  // Closed with the store, also when its constructor fails part way.
  std::vector<std::unique_ptr<sqlite3, Close>> idle_;
};

}  // namespace board
