// The art generator writes the same bytes on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media_files.h"

namespace art_media {
namespace {

TEST(Generator, SecondRunWritesTheSameFiles) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("pondix_art_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::string command = std::string("'") + PONDIX_ART_TOOL + "' '" + dir.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::vector<std::string> ours = {"clouds.bmp",  "credits.bmp",  "loading.bmp", "loadbar.bmp",
                                   "preview.bmp", "icon32.bmp",   "icon16.bmp",  "jump.wav",
                                   "croak.wav",   "splash.wav",   "splat.wav",   "menuhigh.wav",
                                   "ambient.wav", "ambient2.wav", "honk1.wav",   "honk2.wav"};
  for (int i = 0; i < 16; ++i) ours.push_back("caust" + std::to_string(2 * i) + ".bmp");
  for (const std::string& name : ours) EXPECT_TRUE(fs::exists(dir / name)) << name;
  // Everything the generator writes, ours and the rest, comes out byte for byte the same.
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(ReadBytes(e.path()) == ReadBytes(BinFile(name))) << name << " differs";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace art_media
