// Writes the recordings the board lane sends: forged copies of real recordings (the won game, and
// the demo's kept game, which is the lost golden game), each a real file read, changed in one
// place and written back.
//   board_fixtures OUT_DIR WON_REPLAY DEMO_REPLAY SCORE ENERGY FRAMES
// SCORE ENERGY FRAMES: the demo's one game as the check finds it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/replay/replay_encoder.h"
#include "platform/replay/replay_reader.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: board_fixtures OUT_DIR WON DEMO SCORE ENERGY FRAMES\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  try {
    const std::string won_bytes = ReadAll(argv[2]);
    const std::string demo_bytes = ReadAll(argv[3]);
    // The version the recordings carry is read from their own header.
    const std::string version = won_bytes.substr(11, static_cast<unsigned char>(won_bytes[10]));
    replay::Replay won = replay::ReadReplay(won_bytes, version);
    replay::Replay demo = replay::ReadReplay(demo_bytes, version);
    const replay::GameSummary game{std::stoll(argv[4]), std::stoll(argv[5]), std::stoll(argv[6])};

    // The demo session's kept game is the lost golden game, which the game itself kept (a kept
    // game cannot be cut from a session by hand: it checks its last frame, known only by playing).
    const std::filesystem::path lost_file =
        std::filesystem::path(argv[2]).parent_path() / "lost.replay";
    replay::Replay kept = replay::ReadReplay(ReadAll(lost_file), version);
    if (!kept.summary || kept.summary->score != game.score || kept.summary->energy != game.energy ||
        kept.summary->frames != game.frames) {
      throw std::runtime_error(lost_file.string() + " is not the demo's kept game");
    }
    replay::Replay raised = kept;
    raised.summary->score += 10;
    WriteAll(out / "forged-summary-score.replay", replay::EncodeReplay(raised));

    // A press in the middle of the won game moved 20 reads later (a hop's length), with the
    // changes after it: the frog hops at other times than the recorded checks saw.
    replay::Replay moved = won;
    for (std::size_t i = moved.keys.size() / 2; i < moved.keys.size(); ++i) {
      if (moved.keys[i].held == 0) continue;
      for (std::size_t j = i; j < moved.keys.size(); ++j) moved.keys[j].read += 20;
      break;
    }
    WriteAll(out / "forged-key-moved.replay", replay::EncodeReplay(moved));

    replay::Replay altered = won;
    altered.checksums[altered.checksums.size() / 2].value ^= 0x10u;
    WriteAll(out / "forged-check-altered.replay", replay::EncodeReplay(altered));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "board_fixtures: %s\n", e.what());
    return 1;
  }
  return 0;
}
