#include "game/scene/camera.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "tests/world/world_fixture.h"

namespace pondix_test {
namespace {

// Angles of the animations turn degrees into radians with 3.14.
double Radians(double degrees) {
  return degrees / 180 * 3.14;
}

rm::Vector Direction(const pondix::FramePtr& frame, const pondix::FramePtr& reference = nullptr) {
  rm::Vector direction, up;
  frame->GetOrientation(reference, direction, up);
  return direction;
}

rm::Vector Up(const pondix::FramePtr& frame) {
  rm::Vector direction, up;
  frame->GetOrientation(nullptr, direction, up);
  return up;
}

class CameraTest : public WorldTest {
 protected:
  void SetUp() override { Build(); }

  void EnterPlay(const rm::Vector& frog) {
    state_.GameMode = pondix::kModePlaying;
    world_.FrogFrame->SetPosition(nullptr, frog.x, frog.y, frog.z);
    state_.FrogPos = frog;
  }
};

TEST_F(CameraTest, AnimAngleAdvancesAndRestartsFromExactlyZero) {
  const struct {
    double before;
    double after;
  } table[] = {{0, 0.2}, {100, 100.2}, {359.7, 359.9}, {359.9, 0}, {359.99, 0}, {359.85, 0}};
  for (const auto& row : table) {
    state_.AnimAngle = row.before;
    pondix::UpdateCamera(game_);
    EXPECT_NEAR(state_.AnimAngle, row.after, 1e-9) << "from " << row.before;
    if (row.after == 0) {
      EXPECT_EQ(state_.AnimAngle, 0.0) << "from " << row.before;
    }
  }

  // Two full turns: never 360 or more, and each restart lands on exactly 0.
  state_.AnimAngle = 0;
  int restarts = 0;
  for (int i = 0; i < 3610; ++i) {
    const double before = state_.AnimAngle;
    pondix::UpdateCamera(game_);
    ASSERT_LT(state_.AnimAngle, 360.0);
    if (state_.AnimAngle < before) {
      ++restarts;
      ASSERT_EQ(state_.AnimAngle, 0.0);
      ASSERT_GE(before + 0.2, 360.0);
    }
  }
  EXPECT_EQ(restarts, 2);
}

// Each caustic picture shows for two frames: nothing at the first call, then pictures
// 0, 0, 1, 1, ... 15, 15, 0, ... in play and in the menu alike.
TEST_F(CameraTest, CausticsCycleTwoFramesAPicture) {
  for (const int16_t mode : {pondix::kModeMenu, pondix::kModePlaying}) {
    SCOPED_TRACE(mode == pondix::kModeMenu ? "menu" : "play");
    state_.GameMode = mode;
    state_.CausticTick = 0;
    state_.CausticIndex = 0;
    world_.WaterMesh->SetTexture(nullptr);
    for (int n = 1; n <= 70; ++n) {
      pondix::UpdateCamera(game_);
      const pondix::TexturePtr expected =
          n < 2 ? nullptr : world_.CausticTextures[(n / 2 - 1) % 16];
      for (const rm::MeshGroup& group : world_.WaterMesh->Data().groups) {
        ASSERT_EQ(group.texture, expected) << "after call " << n;
      }
      ASSERT_EQ(state_.CausticIndex, (n / 2) % 16) << "after call " << n;
      ASSERT_EQ(state_.CausticTick, n % 2) << "after call " << n;
    }
  }
}

struct ViewCase {
  int16_t view;
  rm::Vector goal;         // where CameraGoal stands after the call
  rm::Vector looked_from;  // the goal's place when it turned
  rm::Vector looked_at;    // the point it turned to
  rm::Vector sky_in_goal;  // SkyFrame's place in the goal's axes
};

void PrintTo(const ViewCase& c, std::ostream* out) {
  *out << "view " << c.view;
}

class CameraViewTest : public CameraTest, public ::testing::WithParamInterface<ViewCase> {};

// The frog at (3, 0.1, 10); the goal stood at (5, 20, 30) in the frame before.
TEST_P(CameraViewTest, PlacesAndTurnsTheGoalForTheView) {
  const ViewCase& c = GetParam();
  EnterPlay({3, 0.1f, 10});
  world_.CameraGoal->SetPosition(nullptr, 5, 20, 30);
  state_.CameraView = c.view;
  pondix::UpdateCamera(game_);

  EXPECT_TRUE(Near(world_.CameraGoal->GetPosition(nullptr), c.goal));
  EXPECT_TRUE(Near(Direction(world_.CameraGoal), Normalized(Minus(c.looked_at, c.looked_from))));
  EXPECT_NEAR(Up(world_.CameraGoal).y, std::sqrt(1 - std::pow(Direction(world_.CameraGoal).y, 2)),
              1e-4)
      << "the goal never rolls";
  EXPECT_TRUE(Near(world_.SkyFrame->GetPosition(world_.CameraGoal), c.sky_in_goal, 1e-3));
  EXPECT_TRUE(Near(world_.FrogMarker->GetPosition(nullptr), {3, 0, 10}));
}

INSTANTIATE_TEST_SUITE_P(
    Views, CameraViewTest,
    ::testing::Values(
        ViewCase{0, {3, 4, 23}, {3, 4, 23}, {3, 0, 10}, {0, 0, 0}},
        // Turned from where it stood before, then moved.
        ViewCase{1, {3, 3, 12}, {5, 20, 30}, {3, 0, 10}, {0, 0, 0}},
        ViewCase{2, {3, 17, 25}, {3, 17, 25}, {3, 0, 10}, {0, 0, 0}},
        // Stays, but keeps turning toward the frog.
        ViewCase{3, {5, 20, 30}, {5, 20, 30}, {3, 0, 10}, {0, 0, 0}},
        // Overhead: toward a point just beyond the frog, the sky lowered in the goal's axes.
        ViewCase{4, {0, 80, 10}, {0, 80, 10}, {0, 0, 9}, {0, -200, 0}}),
    [](const auto& info) { return "View" + std::to_string(info.param.view); });

// In the menu the goal circles the playfield at radius 20 and height 2 looking at the frog, the
// title bobs, the selector sways and follows SelectorY at once, and the credits turn.
TEST_F(CameraTest, MenuOrbitsAndAnimatesTheItems) {
  const double starts[] = {0, 44.8, 179.8, 300};
  for (double start : starts) {
    SCOPED_TRACE("from " + std::to_string(start));
    state_.AnimAngle = start;
    state_.SelectorY = start > 100 ? -0.315 : 0;
    const rm::Vector goal_before = world_.CameraGoal->GetPosition(nullptr);
    pondix::UpdateCamera(game_);

    const double angle = state_.AnimAngle;
    const double theta = Radians(angle);
    const rm::Vector goal{static_cast<float>(20 * std::sin(theta)), 2,
                          static_cast<float>(20 * std::cos(theta))};
    EXPECT_TRUE(Near(world_.CameraGoal->GetPosition(nullptr), goal));
    EXPECT_TRUE(Near(Direction(world_.CameraGoal), Normalized(Minus({0, 0.1f, 0}, goal))));
    // The sky is centred where the previous call left the goal.
    EXPECT_TRUE(Near(world_.SkyFrame->GetPosition(nullptr), goal_before, 1e-3));

    EXPECT_TRUE(Near(world_.TitleFrame->GetPosition(world_.Camera),
                     {0, 0.4f, static_cast<float>(2 + std::sin(Radians(4 * angle)) / 8)}));
    EXPECT_TRUE(Near(world_.SelectorFrame->GetPosition(world_.Camera),
                     {static_cast<float>(std::sin(Radians(8 * angle)) / 20 - 0.3),
                      static_cast<float>(state_.SelectorY), 2}));
  }

  const rm::Vector credits_before = Direction(world_.CreditsFrame, world_.Camera);
  const double turned_before = std::atan2(credits_before.x, credits_before.z);
  for (int i = 0; i < 40; ++i) pondix::UpdateCamera(game_);
  const rm::Vector credits = Direction(world_.CreditsFrame, world_.Camera);
  EXPECT_NEAR(std::atan2(credits.x, credits.z) - turned_before, -0.2, 1e-4);
  EXPECT_NEAR(credits.y, 0, 1e-5);
}

TEST_F(CameraTest, MenuItemsAndOrbitRestDuringPlay) {
  pondix::UpdateCamera(game_);
  const rm::Vector title = world_.TitleFrame->GetPosition(world_.Camera);
  const rm::Vector selector = world_.SelectorFrame->GetPosition(world_.Camera);
  const rm::Vector credits = Direction(world_.CreditsFrame, world_.Camera);
  EnterPlay({4.5f, 0.1f, 21.6f});
  state_.CameraView = 3;
  const rm::Vector goal = world_.CameraGoal->GetPosition(nullptr);
  for (int i = 0; i < 30; ++i) pondix::UpdateCamera(game_);
  EXPECT_TRUE(Near(world_.TitleFrame->GetPosition(world_.Camera), title));
  EXPECT_TRUE(Near(world_.SelectorFrame->GetPosition(world_.Camera), selector));
  EXPECT_TRUE(Near(Direction(world_.CreditsFrame, world_.Camera), credits));
  EXPECT_TRUE(Near(world_.CameraGoal->GetPosition(nullptr), goal));
}

// The camera closes a tenth of the remaining distance and of the remaining difference in
// direction at every call, and never rolls.
TEST_F(CameraTest, CameraGlidesATenthOfTheWayEachCall) {
  EnterPlay({0, 0.1f, 0});
  state_.CameraView = 3;
  const rm::Vector goal{0, 30, 40};
  world_.CameraGoal->SetPosition(nullptr, goal.x, goal.y, goal.z);
  const rm::Vector start{10, 5, -20};
  world_.Camera->SetPosition(nullptr, start.x, start.y, start.z);
  world_.Camera->SetOrientation(nullptr, 1, 0, 0, 0, 1, 0);

  pondix::UpdateCamera(game_);
  EXPECT_TRUE(Near(world_.Camera->GetPosition(nullptr),
                   {start.x + (goal.x - start.x) / 10, start.y + (goal.y - start.y) / 10,
                    start.z + (goal.z - start.z) / 10}));
  const rm::Vector goal_direction = Direction(world_.CameraGoal);
  const rm::Vector eased{1 + (goal_direction.x - 1) / 10, goal_direction.y / 10,
                         goal_direction.z / 10};
  const rm::Vector direction = Direction(world_.Camera);
  EXPECT_TRUE(Near(direction, Normalized(eased)));
  const rm::Vector level_up = Normalized(
      {-direction.y * direction.x, 1 - direction.y * direction.y, -direction.y * direction.z});
  EXPECT_TRUE(Near(Up(world_.Camera), level_up));

  for (int i = 1; i < 20; ++i) pondix::UpdateCamera(game_);
  const double left = std::pow(0.9, 20);
  EXPECT_TRUE(Near(world_.Camera->GetPosition(nullptr),
                   {static_cast<float>(goal.x + (start.x - goal.x) * left),
                    static_cast<float>(goal.y + (start.y - goal.y) * left),
                    static_cast<float>(goal.z + (start.z - goal.z) * left)},
                   1e-3));
}

// Looking straight down on a goal that also looks straight down, the world's up defines no
// orientation: the camera keeps the one set with up toward -z, the far bank at the top.
TEST_F(CameraTest, VerticalViewKeepsTheFarBankAtTheTop) {
  EnterPlay({0, 0.1f, 0});
  state_.CameraView = 3;
  world_.CameraGoal->SetPosition(nullptr, 0, 50, 0);
  for (int i = 0; i < 3; ++i) {
    pondix::UpdateCamera(game_);
    EXPECT_TRUE(Near(Direction(world_.Camera), {0, -1, 0}));
    EXPECT_TRUE(Near(Up(world_.Camera), {0, 0, -1}));
  }
}

// The apple sweeps the far bank on a path set by AnimAngle, bobs, and spins 0.1 a call; the
// apple bee rides with it.
TEST_F(CameraTest, AppleFollowsItsPathAndSpins) {
  const double starts[] = {0, 89.8, 179.8, 269.8, 359.9};
  for (double start : starts) {
    state_.AnimAngle = start;
    pondix::UpdateCamera(game_);
    const double a = state_.AnimAngle;
    const rm::Vector expected{static_cast<float>(37 * std::sin(Radians(a))),
                              static_cast<float>(std::sin(a / 2) / 4 + 0.3),
                              static_cast<float>(2 * std::cos(Radians(a)) - 66)};
    EXPECT_TRUE(Near(world_.AppleFrame->GetPosition(nullptr), expected)) << "from " << start;
  }

  world_.AppleFrame->AddRotation(rm::Frame::kReplace, 0, 1, 0, 0);
  for (int i = 0; i < 5; ++i) pondix::UpdateCamera(game_);
  EXPECT_TRUE(Near(Direction(world_.AppleFrame), {std::sin(0.5f), 0, std::cos(0.5f)}));
  EXPECT_TRUE(Near(Direction(world_.AppleBee, world_.SceneRoot), Direction(world_.AppleFrame)));
  const rm::Vector apple = world_.AppleFrame->GetPosition(nullptr);
  EXPECT_TRUE(
      Near(world_.AppleBee->GetPosition(world_.SceneRoot), {apple.x, apple.y + 2, apple.z}));

  // Over a whole turn: x from -37 to 37, y from 0.05 to 0.55, z from -68 to -64.
  state_.AnimAngle = 0;
  rm::Vector low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
  for (int i = 0; i < 1800; ++i) {
    pondix::UpdateCamera(game_);
    const rm::Vector p = world_.AppleFrame->GetPosition(nullptr);
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  EXPECT_TRUE(Near(low, {-37, 0.05f, -68}, 0.01)) << ToString(low);
  EXPECT_TRUE(Near(high, {37, 0.55f, -64}, 0.01)) << ToString(high);
}

}  // namespace
}  // namespace pondix_test
