// Writes COUNT distinct recordings that play exactly the same game as the one given: each gets one
// extra key record that repeats the keys already held (at a read where nothing changed), so the
// bytes differ while every frame, check and score stays the same. The board's load benchmark
// sends them so that each submission is a new entry that the real check plays to its end.
//   replay_variants RECORDING OUT_DIR COUNT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: replay_variants RECORDING OUT_DIR COUNT\n");
    return 2;
  }
  try {
    const std::string bytes = ReadAll(argv[1]);
    if (bytes.size() < 11) throw std::runtime_error("the recording is too short");
    // The version the recording carries is read from its own header.
    const std::string version = bytes.substr(11, static_cast<unsigned char>(bytes[10]));
    const replay::Replay original = replay::ReadReplay(bytes, version);
    if (original.keys.size() < 2) throw std::runtime_error("the recording has too few key records");
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    const long count = std::stol(argv[3]);

    // Reads between two key records where nothing changed: each variant repeats the held keys at
    // one of them.
    long made = 0;
    for (std::size_t i = 0; i + 1 < original.keys.size() && made < count; ++i) {
      const replay::KeyChange& here = original.keys[i];
      for (std::int64_t read = here.read + 1; read < original.keys[i + 1].read && made < count;
           ++read) {
        replay::Replay variant = original;
        variant.keys.insert(variant.keys.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            replay::KeyChange{read, here.held});
        std::ofstream(out / ("variant-" + std::to_string(made) + ".replay"), std::ios::binary)
            << replay::EncodeReplay(variant);
        ++made;
      }
    }
    if (made < count) {
      std::fprintf(stderr, "replay_variants: only %ld variants possible\n", made);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "replay_variants: %s\n", e.what());
    return 1;
  }
  return 0;
}
