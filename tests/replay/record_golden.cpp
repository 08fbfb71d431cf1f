// Records the golden replays and the shipped demo with the simulated players, on the platform
// doubles with the real game:
//   record_golden GOLDEN_FOLDER DEMO_FILE
// writes GOLDEN_FOLDER/won.replay (a game won with its sixth apple), GOLDEN_FOLDER/lost.replay (a
// game lost with every kind of death in it) and DEMO_FILE (the whole session of that lost game:
// the menu, the game, its ending and the menu's Quit). Each is played back on the doubles before
// it is written. Rules that change make these files out of step: record them again then.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "game/shell/kept_games.h"
#include "session_rig.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool PlaysBack(const std::string& bytes, const char* what) {
  const replay_test::Run played = replay_test::PlayBackSession(bytes);
  if (played.exit_code != 0) {
    std::cerr << "record_golden: the " << what << " does not play back in step\n";
    return false;
  }
  return true;
}

bool Write(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out) {
    std::cerr << "record_golden: cannot write " << file << "\n";
    return false;
  }
  std::cout << file.string() << ": " << bytes.size() << " bytes\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: record_golden GOLDEN_FOLDER DEMO_FILE\n";
    return 2;
  }
  // The game takes its data folder as the working folder: these are named from here.
  const fs::path golden = fs::absolute(argv[1]);
  const fs::path demo = fs::absolute(argv[2]);
  const fs::path work = fs::temp_directory_path() / ("pondix-golden-" + std::to_string(getpid()));

  using replay_test::Player;
  // The won game.
  fs::create_directories(work / "won");
  const replay_test::SessionCase winner{"winner", Player::Winner, 0, 31337, 0, {"quillrank"}};
  const replay_test::Recording won = replay_test::RecordSession(winner, work / "won");
  if (won.run.exit_code != 0 || !replay_test::WhatHappened(won.run).won) {
    std::cerr << "record_golden: the winning player did not win\n";
    return 1;
  }
  const std::string won_game = ReadAll(work / "won" / pondix::kLastReplay);

  // The lost game: the first game of a restless player that dies every way.
  std::string lost_game, demo_session;
  for (std::uint32_t seed = 1; seed <= 300 && lost_game.empty(); ++seed) {
    const fs::path folder = work / ("lost-" + std::to_string(seed));
    fs::create_directories(folder);
    const replay_test::SessionCase restless{
        "restless", Player::Restless, seed, 1000 + seed, 30, {"tallmoor", "zipcart", ""}, true};
    const replay_test::Recording lost = replay_test::RecordSession(restless, folder);
    const replay_test::Happened h = replay_test::WhatHappened(lost.run);
    if (lost.run.exit_code == 0 && h.lost && h.squashed && h.drowned && h.hedged && h.stung) {
      lost_game = ReadAll(folder / pondix::kLastReplay);
      demo_session = lost.bytes;
      std::cout << "the lost game: player seed " << seed << "\n";
    }
  }
  fs::remove_all(work);
  if (lost_game.empty()) {
    std::cerr << "record_golden: no restless player lost a game with every kind of death\n";
    return 1;
  }

  if (!PlaysBack(won_game, "won game") || !PlaysBack(lost_game, "lost game") ||
      !PlaysBack(demo_session, "demo")) {
    return 1;
  }
  fs::create_directories(golden);
  return Write(golden / "won.replay", won_game) && Write(golden / "lost.replay", lost_game) &&
                 Write(demo, demo_session)
             ? 0
             : 1;
}
