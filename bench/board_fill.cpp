// Fills a board's store with COUNT entries of one season straight through its storage (no check),
// for measuring the pages on a large board: scores, energies and frames spread so that the
// ranking has real work to do, 1 000 players, each entry its own bytes.
//   board_fill (--db FILE | --postgres CONNINFO) SEASON COUNT
#include <cstdio>
#include <ctime>
#include <exception>
#include <random>
#include <string>

#include "board/sha256.h"
#include "board/storage_factory.h"

int main(int argc, char** argv) {
  if (argc != 5 || (std::string(argv[1]) != "--db" && std::string(argv[1]) != "--postgres")) {
    std::fprintf(stderr, "usage: board_fill (--db FILE | --postgres CONNINFO) SEASON COUNT\n");
    return 2;
  }
  try {
    const bool postgres = std::string(argv[1]) == "--postgres";
    auto storage = board::OpenStorage(postgres ? argv[2] : "", postgres ? "" : argv[2]);
    const std::string season = argv[3];
    const long count = std::stol(argv[4]);
    std::mt19937 random(32);
    const std::int64_t now = std::time(nullptr);
    for (long n = 0; n < count; ++n) {
      board::NewGame game;
      game.name = "filler " + std::to_string(n % 1000);
      game.key_hash = board::Sha256Hex("filler key " + std::to_string(n % 1000));
      game.bytes = "filler recording " + std::to_string(n);
      game.sha256 = board::Sha256Hex(game.bytes);
      game.result = {season, static_cast<std::int64_t>(random() % 13) * 10,
                     static_cast<std::int64_t>(random() % 41),
                     static_cast<std::int64_t>(5000 + random() % 40000)};
      game.submitted = now - count + n;
      if (storage->AddGame(game).outcome != board::AddResult::Outcome::Added) {
        std::fprintf(stderr, "board_fill: entry %ld was not added\n", n);
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "board_fill: %s\n", e.what());
    return 1;
  }
  return 0;
}
