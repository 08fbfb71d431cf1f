// What the real cameras see of the scenery: driven by UpdateCamera over the playfield, in every
// play view, on the glide between any two of them, around the menu's orbit and on the glides
// into it, the camera never shows a tall piece of the scenery close up or from steeply above,
// where it would rise toward the camera and be cut by the picture's edge into a shard.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/scene/camera.h"
#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/viewport.h"
#include "tests/world/world_fixture.h"

namespace pondix_test {
namespace {

// Scenery higher than this stands up from the ground (trees); the reeds and flowers stay lower.
constexpr float kTall = 3;
// Closer than this a tree's crown fills a third of the picture or more.
constexpr float kNear = 20;
// Seen more than 50 degrees below the horizon, a tree rises toward the camera.
const float kSteep = std::tan(50.0f / 180 * 3.14159265f);

class CameraSightTest : public WorldTest {
 protected:
  void SetUp() override {
    Build();
    // The viewport the game makes for its default 640 x 480 picture: its field and front
    // clipping distance are the ones the pictures are drawn with.
    device_ = doubles_.devices.CreateDevice(*game_.shell.D3DRM, 640, 480);
    viewport_ = game_.shell.D3DRM->CreateViewport(device_, world_.Camera, 0, 0, 640, 480);

    ASSERT_TRUE(world_.GroundFrame && world_.GroundMesh);
    for (const rm::MeshVertex& v : world_.GroundMesh->Data().vertices) {
      const rm::Vector p = world_.GroundFrame->Transform(nullptr, v.position);
      if (p.y > kTall) tall_.push_back(p);
    }
    ASSERT_FALSE(tall_.empty()) << "the scenery has no trees to look for";
  }

  void EnterPlay(float x, float z) {
    state_.GameMode = pondix::kModePlaying;
    world_.FrogFrame->SetPosition(nullptr, x, 0.1f, z);
    state_.FrogPos = world_.FrogFrame->GetPosition(nullptr);
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) pondix::UpdateCamera(game_);
  }

  // Looks through the camera where UpdateCamera has left it; records what it sees as a shard.
  void Look(const std::string& where) {
    ++looks_;
    const rm::Vector eye = world_.Camera->GetPosition(nullptr);
    const float field = viewport_->GetField();
    const float aspect = float(viewport_->GetWidth()) / float(viewport_->GetHeight());
    for (const rm::Vector& p : tall_) {
      const rm::Vector c = world_.Camera->InverseTransform(nullptr, p);
      const bool in_picture = c.z > viewport_->GetFront() && std::abs(c.y) <= field * c.z &&
                              std::abs(c.x) <= field * aspect * c.z;
      if (!in_picture) continue;
      const float dx = p.x - eye.x, dz = p.z - eye.z;
      const float level = std::sqrt(dx * dx + dz * dz);
      const float distance = std::sqrt(level * level + (eye.y - p.y) * (eye.y - p.y));
      const bool close = distance < kNear;
      const bool from_above = eye.y - p.y > level * kSteep;
      if (!close && !from_above) continue;
      if (++shards_ <= 5) {
        std::ostringstream out;
        out << where << ": the camera at " << ToString(eye) << " sees scenery at " << ToString(p)
            << (close ? " close up" : " from steeply above");
        ADD_FAILURE() << out.str();
      }
    }
  }

  std::shared_ptr<rm::Device> device_;
  std::shared_ptr<rm::Viewport> viewport_;
  std::vector<rm::Vector> tall_;
  int looks_ = 0;
  int shards_ = 0;
};

// The frog's places: the start line, the road, the hedge, both banks and the far bank, at the
// middle and out at both sides of the playfield, where the cameras come nearest the trees.
const float kFrogX[] = {-42, 0, 42};
const float kFrogZ[] = {21.6f, 0, -22, -33.4f, -46, -64, -70};
const int16_t kPlayViews[] = {0, 1, 2, 4};

std::string Place(float x, float z) {
  std::ostringstream out;
  out << "frog at (" << x << ", " << z << ")";
  return out.str();
}

TEST_F(CameraSightTest, NoShardInAnyPlayViewNorOnTheGlideBetweenThem) {
  for (float x : kFrogX) {
    for (float z : kFrogZ) {
      EnterPlay(x, z);
      for (int16_t from : kPlayViews) {
        state_.CameraView = from;
        Run(80);
        Look(Place(x, z) + ", view " + std::to_string(from));
        for (int16_t to : kPlayViews) {
          if (to == from) continue;
          state_.CameraView = to;
          // The glide covers nine tenths of the way in 22 frames; look at every other one.
          for (int frame = 1; frame <= 30; ++frame) {
            pondix::UpdateCamera(game_);
            if (frame % 2 == 0) {
              Look(Place(x, z) + ", frame " + std::to_string(frame) + " of the glide from view " +
                   std::to_string(from) + " to " + std::to_string(to));
            }
          }
          state_.CameraView = from;
          Run(80);
        }
      }
    }
  }
  EXPECT_EQ(shards_, 0) << "shards seen in " << looks_ << " looks";
}

// From each settled play view back to the menu, whose camera glides to its orbit, then once
// around the orbit; and from the camera LoadWorld leaves, high over the frog, into the orbit.
TEST_F(CameraSightTest, NoShardOnTheMenuOrbitNorOnTheGlidesIntoIt) {
  for (int frame = 1; frame <= 40; ++frame) {
    pondix::UpdateCamera(game_);
    Look("frame " + std::to_string(frame) + " after start-up");
  }
  for (float x : kFrogX) {
    for (float z : {21.6f, -33.4f, -70.0f}) {
      for (int16_t view : kPlayViews) {
        EnterPlay(x, z);
        state_.CameraView = view;
        Run(80);
        state_.GameMode = pondix::kModeMenu;
        state_.CameraView = 3;
        world_.FrogFrame->SetPosition(nullptr, 0, 0.1f, 0);
        for (int frame = 1; frame <= 30; ++frame) {
          pondix::UpdateCamera(game_);
          if (frame % 3 == 0) {
            Look(Place(x, z) + ", view " + std::to_string(view) + ", frame " +
                 std::to_string(frame) + " of the glide into the menu");
          }
        }
      }
    }
  }
  // One whole turn of AnimAngle, 0.2 degrees a frame.
  for (int frame = 0; frame < 1800; ++frame) {
    pondix::UpdateCamera(game_);
    if (frame % 5 == 0) Look("the menu orbit at angle " + std::to_string(state_.AnimAngle));
  }
  EXPECT_EQ(shards_, 0) << "shards seen in " << looks_ << " looks";
}

}  // namespace
}  // namespace pondix_test
