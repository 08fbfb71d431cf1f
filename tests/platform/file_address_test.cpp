/*
 * Compares file paths with the file addresses expected for them, first from a table of absolute
 * paths, then for a relative one.
 */
#include "platform/file_address.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Encoding goes byte by byte: ë is two bytes in UTF-8 and becomes %C3%AB. Slashes stay, and dot
// segments are resolved first.
TEST(FileAddress, EncodesEveryByteAnAddressCannotHoldAsIs) {
  const struct {
    const char* path;
    const char* address;
  } cases[] = {
      {"/usr/share/games/pondix/about.html", "file:///usr/share/games/pondix/about.html"},
      {"/opt/My Games/pondix/about.html", "file:///opt/My%20Games/pondix/about.html"},
      {"/a/100%/b#c?d&e+f;g=h", "file:///a/100%25/b%23c%3Fd%26e%2Bf%3Bg%3Dh"},
      {"/home/zoë/spiele/about.html", "file:///home/zo%C3%AB/spiele/about.html"},
      {"/x/'quoted' \"too\"/[1]", "file:///x/%27quoted%27%20%22too%22/%5B1%5D"},
      {"/keep/-._~/A-Z_09", "file:///keep/-._~/A-Z_09"},
      {"/a/./b/../c", "file:///a/c"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FileAddress(c.path), c.address) << c.path;
  }
}

TEST(FileAddress, RelativePathsStartAtTheCurrentFolder) {
  const std::string folder = std::filesystem::current_path().string();
  EXPECT_EQ(platform::FileAddress("about.html"), platform::FileAddress(folder + "/about.html"));
  // Equality alone would also hold if both results were wrong alike, so the start is checked too.
  EXPECT_EQ(platform::FileAddress("about.html").rfind("file:///", 0), 0u);
}

}  // namespace
