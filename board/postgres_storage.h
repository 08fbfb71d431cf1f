#pragma once

#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <string>
#include <vector>

#include "board/storage.h"

namespace board {

// The board's entries in PostgreSQL, for several board processes sharing one database. Every
// statement takes its values as parameters. The schema is brought up to date when the store
// opens, one numbered change after another under an advisory lock, so board processes starting
// together apply each change once.
class PostgresStorage : public Storage {
 public:
  // Connects with `connection` (a libpq connection string) and brings the schema up to date.
  // Throws std::runtime_error with words for the operator when it cannot.
  explicit PostgresStorage(std::string connection);
  ~PostgresStorage() override;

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

 private:
  class Lease;

  // A connection of the pool for one call (a connection serves one thread at a time).
  std::unique_ptr<pqxx::connection> Take();
  void Give(std::unique_ptr<pqxx::connection> connection);

  std::string connection_string_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace board
