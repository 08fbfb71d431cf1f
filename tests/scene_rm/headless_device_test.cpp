/*
 * Runs the scene calls on a device that draws nothing, then checks its counters, its argument
 * checks and the error a drawing device gives without a context. A viewport joins the device to a
 * camera frame, and Render walks the frame tree from the given root, leaving its counts in the
 * device's Stats. The fixture first enters the mesh folder, so tests can load meshes by bare file
 * name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "game/scene/rm/direct3drm.h"

namespace {

class HeadlessDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(chdir(RM_FIXTURES), 0); }
  rm::Direct3DRM d3drm{PONDIX_MESH_READER};
};

// Game logic runs the real render calls without a window: the walk counts what would be drawn.
TEST_F(HeadlessDeviceTest, RendersWithoutAWindowAndCountsWhatItWouldDraw) {
  auto device = d3drm.CreateHeadlessDevice(640, 480);
  EXPECT_TRUE(device->IsHeadless());
  auto scene = d3drm.CreateFrame(nullptr);
  auto camera = d3drm.CreateFrame(scene);
  auto viewport = d3drm.CreateViewport(device, camera, 0, 0, 640, 480);
  viewport->SetBack(2000);
  auto cube = d3drm.CreateMeshBuilder();
  cube->LoadFromFile("cube.x");
  auto empty = d3drm.CreateMeshBuilder();
  for (int i = 0; i < 3; ++i) d3drm.CreateFrame(scene)->AddVisual(cube);
  auto holder = d3drm.CreateFrame(scene);
  holder->AddVisual(empty);  // attached before it is loaded: nothing to draw yet
  // This cube hangs below a frame whose own visual is still empty, so the count of 4 also proves
  // that the walk continues past such a frame.
  d3drm.CreateFrame(holder)->AddVisual(cube);

  for (int frame = 0; frame < 5; ++frame) {
    viewport->Clear(7);
    viewport->Render(scene);
    device->Update();
  }
  // Frames and updates add up over the loop, while the visual and face counts cover the last
  // Render alone: 4 cubes after five frames, not 20.
  EXPECT_EQ(device->Stats().frames_rendered, 5u);
  EXPECT_EQ(device->Stats().updates, 5u);
  EXPECT_EQ(device->Stats().visuals_drawn, 4);
  EXPECT_EQ(device->Stats().faces_drawn, 4 * 12);
  EXPECT_TRUE(device->ReadPixels().empty());

  // Once loaded, a builder attached earlier shows its content.
  empty->LoadFromFile("white_quad.x");
  viewport->Render(scene);
  EXPECT_EQ(device->Stats().visuals_drawn, 5);
  // Four cubes of 12 faces plus the quad's 2 make 50.
  EXPECT_EQ(device->Stats().faces_drawn, 4 * 12 + 2);
}

TEST_F(HeadlessDeviceTest, DeviceOptionsAreCheckedAndKept) {
  auto device = d3drm.CreateHeadlessDevice(320, 240);
  EXPECT_EQ(device->GetQuality(), rm::kQualityGouraud);
  device->SetQuality(136);
  EXPECT_EQ(device->GetQuality(), rm::kQualityFlat);
  EXPECT_THROW(device->SetQuality(1024), rm::Error);
  EXPECT_EQ(device->GetTextureQuality(), 0);
  device->SetTextureQuality(1);
  EXPECT_EQ(device->GetTextureQuality(), 1);
  EXPECT_THROW(device->SetTextureQuality(2), rm::Error);
  device->SetDither(1);
  EXPECT_EQ(device->GetDither(), 1);

  auto camera = d3drm.CreateFrame(nullptr);
  // One pixel wider than the 320 of the device, the smallest overshoot.
  EXPECT_THROW(d3drm.CreateViewport(device, camera, 0, 0, 321, 240), rm::Error);
  EXPECT_THROW(d3drm.CreateViewport(device, nullptr, 0, 0, 320, 240), rm::Error);
  EXPECT_THROW(d3drm.CreateHeadlessDevice(0, 240), rm::Error);
  auto viewport = d3drm.CreateViewport(device, camera, 0, 0, 320, 240);
  EXPECT_EQ(viewport->GetFront(), 0.5f);
  EXPECT_EQ(viewport->GetField(), 0.5f);
  viewport->SetBack(2000);
  EXPECT_EQ(viewport->GetBack(), 2000.0f);
  // The back distance must lie beyond the front one, which is still 0.5.
  EXPECT_THROW(viewport->SetBack(0.1f), rm::Error);
  EXPECT_THROW(viewport->Clear(8), rm::Error);
  EXPECT_THROW(viewport->Render(nullptr), rm::Error);
}

// Without a current OpenGL context a drawing device cannot be made: a clear error, no crash.
TEST_F(HeadlessDeviceTest, DrawingDeviceWithoutContextFailsClearly) {
  try {
    d3drm.CreateDeviceFromClipper([] {}, 640, 480);
    FAIL() << "a device was made without a GL context";
  } catch (const rm::Error& error) {
    EXPECT_NE(std::string(error.what()).find("OpenGL"), std::string::npos) << error.what();
  }
}

}  // namespace
