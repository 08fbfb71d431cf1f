/*
 * Loads small picture files through the texture loader and checks size, texel values, row order
 * and name, then checks that unusable files raise rm::Error with a message giving both file and
 * cause. The fixture moves the process into the fixtures folder first, so the bare file names in
 * both tests resolve there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game/scene/rm/direct3drm.h"

namespace {

class TextureFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(chdir(RM_FIXTURES), 0); }
  rm::Direct3DRM d3drm{PONDIX_MESH_READER};
};

// The same picture stored at every depth (and once top-down): the top-left texel is red, then
// green; the bottom row blue, then white. Rows come out top-down, every texel opaque.
TEST_F(TextureFileTest, ReadsEveryDepthTopRowFirst) {
  for (const char* file : {"rgbw24.bmp", "rgbw8.bmp", "rgbw32.bmp", "rgbw_topdown.bmp"}) {
    SCOPED_TRACE(file);
    auto texture = d3drm.LoadTexture(file);
    ASSERT_EQ(texture->Width(), 3);
    ASSERT_EQ(texture->Height(), 2);
    // Red sits in the highest byte and alpha in the lowest, so 0x00ff00ff is opaque green.
    EXPECT_EQ(texture->Pixel(0, 0), 0xff0000ffu);
    EXPECT_EQ(texture->Pixel(1, 0), 0x00ff00ffu);
    EXPECT_EQ(texture->Pixel(2, 0), 0x00ff00ffu);
    EXPECT_EQ(texture->Pixel(0, 1), 0x0000ffffu);
    EXPECT_EQ(texture->Pixel(2, 1), 0xffffffffu);
    // Four bytes a texel and no padding between rows: 3 * 2 * 4 = 24.
    EXPECT_EQ(texture->Pixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(texture->Name(), file);
  }
}

TEST_F(TextureFileTest, BadFilesRaiseClearErrors) {
  struct Case {
    const char* file;
    const char* cause;
  };
  for (const Case& c : std::vector<Case>{{"missing.bmp", "No such file"},
                                         {"garbage.bmp", "cannot read"},
                                         {"huge.bmp", "100000 x 100000"},
                                         {"asym.x", "cannot read"}}) {
    SCOPED_TRACE(c.file);
    try {
      d3drm.LoadTexture(c.file);
      ADD_FAILURE() << "no error";
    } catch (const rm::Error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(std::string("'") + c.file + "'"), std::string::npos) << message;
      EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
  }
  auto texture = d3drm.LoadTexture("red.bmp");
  // The load stands outside the expectation, so an error from it cannot pass for the one wanted
  // from Pixel.
  EXPECT_THROW(texture->Pixel(1, 0), rm::Error);
}

}  // namespace
