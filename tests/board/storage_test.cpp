// The storage conformance suite: every board::Storage keeps the same promises. Each store type
// plugs in with a maker of fresh, empty stores; PostgreSQL's runs when a server is given in
// PONDIX_TEST_POSTGRES (a libpq connection string; tests/board/with_postgres.sh makes one).
#include "board/storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#ifdef PONDIX_BOARD_POSTGRES
#include <pqxx/pqxx>

#include "board/postgres_storage.h"
#endif
#ifdef PONDIX_BOARD_SQLITE
#include "board/sqlite_storage.h"
#endif

namespace {

using board::AddResult;
using board::Entry;
using board::NewGame;
using board::Storage;
using Outcome = AddResult::Outcome;

// A per-test counter for unique names of databases and folders.
std::string Unique() {
  static std::atomic<int> counter{0};
  return std::to_string(getpid()) + "_" + std::to_string(++counter);
}

#ifdef PONDIX_BOARD_SQLITE
// SQLite stores: files in a folder of the test's own.
class SqliteStores {
 public:
  SqliteStores()
      : folder_(std::filesystem::temp_directory_path() / ("pondix-storage-test-" + Unique())) {
    std::filesystem::create_directories(folder_);
  }
  ~SqliteStores() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  static bool Available() { return true; }
  // A store on the `which`-th store of the test; two calls with the same number share one.
  std::unique_ptr<Storage> Open(int which = 0) {
    return std::make_unique<board::SqliteStorage>(folder_ /
                                                  ("board" + std::to_string(which) + ".db"));
  }

 private:
  std::filesystem::path folder_;
};
#endif

#ifdef PONDIX_BOARD_POSTGRES
// PostgreSQL stores: a database of the test's own on the server PONDIX_TEST_POSTGRES names,
// dropped afterwards.
class PostgresStores {
 public:
  PostgresStores() = default;
  ~PostgresStores() {
    if (made_.empty()) return;
    try {
      pqxx::connection admin(Server());
      for (const std::string& name : made_) {
        pqxx::nontransaction work(admin);
        work.exec("DROP DATABASE IF EXISTS " + work.quote_name(name) + " WITH (FORCE)");
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "cannot drop the test's databases: " << e.what();
    }
  }
  static bool Available() { return std::getenv("PONDIX_TEST_POSTGRES") != nullptr; }
  std::unique_ptr<Storage> Open(int which = 0) {
    const std::string name = "pondix_test_" + std::to_string(which) + "_" + id_;
    if (std::find(made_.begin(), made_.end(), name) == made_.end()) {
      pqxx::connection admin(Server());
      pqxx::nontransaction work(admin);
      work.exec("CREATE DATABASE " + work.quote_name(name));
      made_.push_back(name);
    }
    // The last value of a keyword counts: the test's database replaces the server's default.
    return std::make_unique<board::PostgresStorage>(Server() + " dbname=" + name);
  }

 private:
  static std::string Server() { return std::getenv("PONDIX_TEST_POSTGRES"); }
  std::string id_ = Unique();
  std::vector<std::string> made_;
};
#endif

template <typename Stores>
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Stores::Available()) GTEST_SKIP() << "no server given in PONDIX_TEST_POSTGRES";
    stores_ = std::make_unique<Stores>();
    store_ = stores_->Open();
  }
  void TearDown() override {
    store_.reset();
    stores_.reset();
  }

  // Stands for the SHA-256 of `bytes`: lower-case hexadecimal, one per distinct file here.
  static std::string Sha(const std::string& bytes) {
    std::ostringstream hex;
    hex << std::hex << std::setfill('0') << std::setw(16) << std::hash<std::string>{}(bytes)
        << std::setw(16) << bytes.size();
    return hex.str();
  }

  static NewGame Game(const std::string& name, const std::string& key, const std::string& bytes,
                      std::int64_t score, std::int64_t energy, std::int64_t frames,
                      const std::string& season = "1.0.0") {
    NewGame game;
    game.name = name;
    game.key_hash = "hash-of-" + key;
    game.sha256 = Sha(bytes);
    game.bytes = bytes;
    game.result = {season, score, energy, frames};
    game.submitted = 1'700'000'000 + static_cast<std::int64_t>(bytes.size());
    return game;
  }

  Entry Add(const NewGame& game) {
    const AddResult result = store_->AddGame(game);
    EXPECT_EQ(result.outcome, Outcome::Added) << game.name << " " << game.bytes;
    return result.entry;
  }

  static std::vector<std::string> Ids(const std::vector<Entry>& entries) {
    std::vector<std::string> ids;
    for (const Entry& entry : entries) ids.push_back(entry.id);
    return ids;
  }

  std::unique_ptr<Stores> stores_;
  std::unique_ptr<Storage> store_;
};

using StoreTypes = ::testing::Types<
#ifdef PONDIX_BOARD_SQLITE
    SqliteStores
#endif
#if defined(PONDIX_BOARD_SQLITE) && defined(PONDIX_BOARD_POSTGRES)
    ,
#endif
#ifdef PONDIX_BOARD_POSTGRES
    PostgresStores
#endif
    >;
// Suites named for their store: StorageTest/Sqlite, StorageTest/Postgres.
struct StoreNames {
  template <typename Stores>
  static std::string GetName(int) {
#ifdef PONDIX_BOARD_POSTGRES
    if (std::is_same_v<Stores, PostgresStores>) return "Postgres";
#endif
    return "Sqlite";
  }
};
TYPED_TEST_SUITE(StorageTest, StoreTypes, StoreNames);

// Score (higher), energy (higher), frames (fewer), then arrival; each season on its own; hidden
// entries neither listed nor counted.
TYPED_TEST(StorageTest, RanksByScoreEnergyFramesThenArrival) {
  // Added in this order; listed as `place` says.
  struct Case {
    const char* bytes;
    std::int64_t score, energy, frames;
    int place;
  };
  const std::vector<Case> cases = {
      {"a", 30, 50, 900, 5}, {"b", 60, 10, 5000, 1}, {"c", 30, 70, 900, 3},
      {"d", 30, 70, 800, 2}, {"e", 30, 70, 900, 4},  {"f", -10, 0, 100, 6},
  };
  std::vector<std::string> expected(cases.size());
  for (const auto& c : cases) {
    const Entry entry = this->Add(this->Game("ann", "k1", c.bytes, c.score, c.energy, c.frames));
    expected[c.place - 1] = entry.id;
  }
  const Entry other = this->Add(this->Game("bob", "k2", "other-season", 99, 99, 1, "2.0.0"));

  EXPECT_EQ(this->Ids(this->store_->Top("1.0.0", 100)), expected);
  EXPECT_EQ(this->Ids(this->store_->Top("1.0.0", 2)),
            (std::vector<std::string>{expected[0], expected[1]}));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(this->store_->RankOf(*this->store_->Game(expected[i])),
              static_cast<std::int64_t>(i + 1));
  }
  EXPECT_EQ(this->store_->RankOf(other), 1);
  EXPECT_EQ(this->store_->Seasons(), (std::vector<std::string>{"2.0.0", "1.0.0"}));
  EXPECT_EQ(this->Ids(this->store_->PlayerGames("ann")), expected);

  ASSERT_TRUE(this->store_->Hide(expected[0]));
  EXPECT_EQ(this->Ids(this->store_->Top("1.0.0", 1)), std::vector<std::string>{expected[1]});
  EXPECT_EQ(this->store_->RankOf(*this->store_->Game(expected[1])), 1);
  EXPECT_TRUE(this->store_->Game(expected[0])->hidden);
  EXPECT_EQ(this->store_->PlayerGames("ann").size(), expected.size() - 1);
}

// The same bytes sent again, by anyone, give the entry they made; the store keeps the bytes as
// they came, zeros and all.
TYPED_TEST(StorageTest, SameBytesGiveTheSameEntry) {
  const std::string bytes("PONDIXRP\0\x01\xff binary", 19);
  const Entry first = this->Add(this->Game("ann", "k1", bytes, 10, 20, 30));
  for (const auto& [name, key] : {std::pair{"ann", "k1"}, std::pair{"bob", "k2"}}) {
    const AddResult again = this->store_->AddGame(this->Game(name, key, bytes, 10, 20, 30));
    EXPECT_EQ(again.outcome, Outcome::SameBytes);
    EXPECT_EQ(again.entry.id, first.id);
    EXPECT_EQ(again.entry.name, "ann");
  }
  EXPECT_EQ(this->store_->Top("1.0.0", 100).size(), 1u);
  EXPECT_EQ(this->store_->GameBytes(first.id), bytes);
  const Entry read = *this->store_->Game(first.id);
  EXPECT_EQ(read.result.score, 10);
  EXPECT_EQ(read.result.energy, 20);
  EXPECT_EQ(read.result.frames, 30);
  EXPECT_EQ(read.sha256, this->Sha(bytes));
  EXPECT_EQ(read.submitted, first.submitted);
  for (const char* id : {"", "0", "-1", "abc", "1 OR 1=1", "99999999999999999999"}) {
    EXPECT_FALSE(this->store_->Game(id)) << id;
    EXPECT_FALSE(this->store_->GameBytes(id)) << id;
  }
}

// The first key to send a name owns it; another key is refused and adds nothing.
TYPED_TEST(StorageTest, NameIsOwnedByTheFirstKey) {
  this->Add(this->Game("ann", "k1", "one", 10, 10, 10));
  const AddResult taken = this->store_->AddGame(this->Game("ann", "k2", "two", 90, 90, 90));
  EXPECT_EQ(taken.outcome, Outcome::NameTaken);
  EXPECT_EQ(this->store_->NameOwner("ann"), "hash-of-k1");
  EXPECT_FALSE(this->store_->NameOwner("nobody"));
  EXPECT_EQ(this->store_->Top("1.0.0", 100).size(), 1u);
  // The refused bytes made no entry: sent under the owner's key they are new.
  this->Add(this->Game("ann", "k1", "two", 90, 90, 90));
  EXPECT_EQ(this->store_->PlayerGames("ann").size(), 2u);
}

// Taking a name off removes its games and frees the name; others stay.
TYPED_TEST(StorageTest, DeletePlayerRemovesTheNameAndItsGames) {
  const Entry a = this->Add(this->Game("ann", "k1", "one", 10, 10, 10));
  this->Add(this->Game("ann", "k1", "two", 20, 10, 10));
  const Entry b = this->Add(this->Game("bob", "k2", "three", 30, 10, 10));

  EXPECT_EQ(this->store_->DeletePlayer("ann"), 2);
  EXPECT_FALSE(this->store_->NameOwner("ann"));
  EXPECT_FALSE(this->store_->Game(a.id));
  EXPECT_FALSE(this->store_->GameBytes(a.id));
  EXPECT_EQ(this->Ids(this->store_->Top("1.0.0", 100)), std::vector<std::string>{b.id});
  EXPECT_EQ(this->store_->DeletePlayer("ann"), 0);
  // The name is free again, for any key; the bytes can be sent again.
  const AddResult back = this->store_->AddGame(this->Game("ann", "k3", "one", 10, 10, 10));
  EXPECT_EQ(back.outcome, Outcome::Added);
  EXPECT_NE(back.entry.id, a.id);
}

// Operators hide one entry or every entry of a name; only what exists matches.
TYPED_TEST(StorageTest, HideAndHideNameTakeEntriesOffTheLists) {
  const Entry a = this->Add(this->Game("ann", "k1", "one", 10, 10, 10));
  this->Add(this->Game("ann", "k1", "two", 20, 10, 10));
  const Entry b = this->Add(this->Game("bob", "k2", "three", 5, 10, 10));

  EXPECT_FALSE(this->store_->Hide("123456"));
  EXPECT_FALSE(this->store_->Hide("not-an-id"));
  EXPECT_FALSE(this->store_->HideName("nobody"));
  EXPECT_TRUE(this->store_->HideName("ann"));
  EXPECT_EQ(this->Ids(this->store_->Top("1.0.0", 100)), std::vector<std::string>{b.id});
  EXPECT_TRUE(this->store_->PlayerGames("ann").empty());
  EXPECT_EQ(this->store_->RankOf(b), 1);
  EXPECT_TRUE(this->store_->Game(a.id)->hidden);
  EXPECT_EQ(this->store_->GameBytes(a.id), "one");
  EXPECT_TRUE(this->store_->Hide(b.id));
  EXPECT_TRUE(this->store_->Top("1.0.0", 100).empty());
}

struct Exported {
  Entry entry;
  std::string bytes;
  std::string key_hash;
};

template <typename Stores>
std::vector<Exported> ExportAll(Storage& store) {
  std::vector<Exported> all;
  store.ForEach([&all](const Entry& entry, const std::string& bytes, const std::string& key_hash) {
    all.push_back({entry, bytes, key_hash});
  });
  std::sort(all.begin(), all.end(), [](const Exported& a, const Exported& b) {
    return std::stoll(a.entry.id) < std::stoll(b.entry.id);
  });
  return all;
}

bool SameExport(const std::vector<Exported>& a, const std::vector<Exported>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Entry& x = a[i].entry;
    const Entry& y = b[i].entry;
    if (x.id != y.id || x.name != y.name || x.result.season != y.result.season ||
        x.result.score != y.result.score || x.result.energy != y.result.energy ||
        x.result.frames != y.result.frames || x.submitted != y.submitted || x.sha256 != y.sha256 ||
        x.hidden != y.hidden || a[i].bytes != b[i].bytes || a[i].key_hash != b[i].key_hash) {
      return false;
    }
  }
  return true;
}

// Every entry, hidden ones too, goes out with its bytes and owner, and comes back as it was into
// an empty store; new games then arrive after the imported ones.
TYPED_TEST(StorageTest, ExportAndImportRoundTrip) {
  this->Add(this->Game("ann", "k1", "one", 10, 10, 10));
  const Entry hidden = this->Add(this->Game("bob", "k2", std::string("t\0wo", 4), 20, 10, 10));
  this->Add(this->Game("ann", "k1", "three", 30, 10, 10, "2.0.0"));
  ASSERT_TRUE(this->store_->Hide(hidden.id));
  const auto exported = ExportAll<TypeParam>(*this->store_);
  ASSERT_EQ(exported.size(), 3u);

  std::unique_ptr<Storage> copy = this->stores_->Open(1);
  for (const Exported& e : exported) EXPECT_TRUE(copy->Import(e.entry, e.bytes, e.key_hash));
  for (const Exported& e : exported) EXPECT_FALSE(copy->Import(e.entry, e.bytes, e.key_hash));
  EXPECT_TRUE(SameExport(ExportAll<TypeParam>(*copy), exported));
  EXPECT_EQ(copy->NameOwner("bob"), "hash-of-k2");
  EXPECT_EQ(this->Ids(copy->Top("1.0.0", 100)), this->Ids(this->store_->Top("1.0.0", 100)));

  const AddResult later = copy->AddGame(this->Game("cid", "k3", "four", 1, 1, 1));
  ASSERT_EQ(later.outcome, Outcome::Added);
  for (const Exported& e : exported) EXPECT_GT(std::stoll(later.entry.id), std::stoll(e.entry.id));
  EXPECT_EQ(copy->AddGame(this->Game("ann", "k9", "five", 1, 1, 1)).outcome, Outcome::NameTaken);
}

// Games added from many threads through two stores on the same data (as two board processes):
// each distinct file is one entry, a contested name has one owner, nothing is lost.
TYPED_TEST(StorageTest, ConcurrentAddGameLosesNothing) {
  std::unique_ptr<Storage> second = this->stores_->Open(0);
  constexpr int kThreads = 8;
  constexpr int kGames = 12;
  std::atomic<int> added{0}, same{0}, taken{0}, failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      Storage& store = t % 2 == 0 ? *this->store_ : *second;
      for (int g = 0; g < kGames; ++g) {
        // Every thread sends the shared file "shared", and games of its own; all of them want
        // the name "crowd" for their first game.
        const std::string bytes =
            g == 0 ? "shared" : "t" + std::to_string(t) + "g" + std::to_string(g);
        const std::string name = g == 1 ? "crowd" : "p" + std::to_string(t);
        try {
          switch (store.AddGame(this->Game(name, "key" + std::to_string(t), bytes, g, t, 100))
                      .outcome) {
            case Outcome::Added:
              ++added;
              break;
            case Outcome::SameBytes:
              ++same;
              break;
            case Outcome::NameTaken:
              ++taken;
              break;
          }
        } catch (const std::exception& e) {
          ++failed;
          ADD_FAILURE() << e.what();
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(failed, 0);
  EXPECT_EQ(same, kThreads - 1);   // "shared" once added, then the same entry
  EXPECT_EQ(taken, kThreads - 1);  // "crowd" owned by one key
  const std::vector<Entry> listed = this->store_->Top("1.0.0", 1000);
  EXPECT_EQ(static_cast<int>(listed.size()), added.load());
  EXPECT_EQ(added, kThreads * kGames - same - taken);
  std::set<std::string> ids, files;
  for (const Entry& entry : listed) {
    ids.insert(entry.id);
    files.insert(entry.sha256);
  }
  EXPECT_EQ(ids.size(), listed.size());
  EXPECT_EQ(files.size(), listed.size());
  EXPECT_EQ(this->store_->PlayerGames("crowd").size(), 1u);
}

}  // namespace
