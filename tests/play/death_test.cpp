// Deaths, respawns and the two endings.
#include "game/play/death.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "game/frame/loop_switch.h"
#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/mesh_builder.h"
#include "tests/play/play_fixture.h"

namespace pondix_test {
namespace {

using namespace pondix;
namespace scan = platform::scan;

struct SquashBandCase {
  float z;
  bool animated;
};

TEST_F(InPlayTest, SquashedKindDeathsAnimateOnlyOnTheRoad) {
  const SquashBandCase cases[] = {{14.9f, true}, {-14.9f, true}, {0, true},
                                  {15, false},   {-15, false},   {-24.3f, false}};
  for (const SquashBandCase& c : cases) {
    PlaceFrog(-30, 0.1f, c.z);  // x -30: no vehicle comes near during the animation
    for (auto& speed : game_.state.VehicleSpeeds) speed = 0;
    game_.state.HopFrame = 9;
    game_.state.RiddenLog = 4;
    const std::uint64_t frames = FramesRendered();
    const int splats = Plays("splat.wav");
    const int croaks = Plays("croak.wav");
    const std::size_t shakes = doubles_.rumble.Shakes().size();
    const std::int32_t energy = game_.state.Energy;
    const float marker = game_.world.EnergyMarker->GetPosition(nullptr).x;

    KillFrog(game_, false);

    EXPECT_EQ(FramesRendered() - frames, c.animated ? 51u : 0u) << c.z;
    EXPECT_EQ(Plays("splat.wav") - splats, c.animated ? 1 : 0) << c.z;
    EXPECT_EQ(Plays("croak.wav") - croaks, 1) << c.z;
    EXPECT_EQ(doubles_.rumble.Shakes().size() - shakes, 1u) << c.z;
    EXPECT_EQ(doubles_.rumble.Shakes().back(), 200) << c.z;
    EXPECT_EQ(game_.state.Energy, energy - 10) << c.z;
    EXPECT_NEAR(game_.world.EnergyMarker->GetPosition(nullptr).x - marker, -0.16, 1e-6) << c.z;
    EXPECT_EQ(game_.world.FrogFrame->GetPosition(nullptr), (rm::Vector{4.5f, 0.2f, 21.6f})) << c.z;
    EXPECT_EQ(game_.state.FrogPos, (rm::Vector{4.5f, 0.1f, 21.6f})) << c.z;
    EXPECT_EQ(game_.state.HopFrame, 0) << c.z;
    EXPECT_EQ(game_.state.RiddenLog, kNoLog) << c.z;
    EXPECT_FALSE(game_.state.Squashing) << c.z;
    // The frog shows its rest cel again.
    ASSERT_EQ(game_.world.FrogFrame->GetVisualCount(), 1) << c.z;
    EXPECT_EQ(game_.world.FrogFrame->GetVisual(0), game_.world.FrogMeshes[0]) << c.z;
  }
}

struct SquashShapeCase {
  bool kept;       // start-up read "frog.x" and kept it
  bool file_gone;  // "frog.x" is gone by the time of the squash
};

TEST_F(InPlayTest, AfterTheSquashTheMeshHasFrogXsShapeWithoutReadingItAgain) {
  const auto fresh_mesh = game_.shell.D3DRM->CreateMeshBuilder();
  rm::MeshBuilder& fresh = *fresh_mesh;
  fresh.LoadFromFile("frog.x");
  fresh.ScaleMesh(0.03f, 0.03f, 0.03f);
  const MeshPtr kept = game_.world.SquashShape;
  ASSERT_NE(kept, nullptr);
  // Without a copy from start-up the squash reads the file itself.
  const SquashShapeCase cases[] = {{true, false}, {true, true}, {false, false}};
  for (const SquashShapeCase& c : cases) {
    game_.world.SquashShape = c.kept ? kept : nullptr;
    if (c.file_gone) std::filesystem::rename("frog.x", "frog.x.away");
    PlaceFrog(-30, 0.1f, 6);
    game_.state.VehicleSpeeds.fill(0);
    KillFrog(game_, false);
    if (c.file_gone) std::filesystem::rename("frog.x.away", "frog.x");
    const rm::MeshBuilder& squash = *game_.world.SquashMesh;
    EXPECT_EQ(squash.File(), "frog.x") << c.kept << c.file_gone;
    ASSERT_EQ(squash.GetVertexCount(), fresh.GetVertexCount()) << c.kept << c.file_gone;
    for (int i = 0; i < fresh.GetVertexCount(); ++i) {
      const auto& got = squash.Data().vertices[static_cast<std::size_t>(i)];
      const auto& want = fresh.Data().vertices[static_cast<std::size_t>(i)];
      ASSERT_EQ(got.position, want.position) << c.kept << c.file_gone << " vertex " << i;
      ASSERT_EQ(got.normal, want.normal) << c.kept << c.file_gone << " vertex " << i;
    }
    EXPECT_EQ(squash.GetFaceCount(), fresh.GetFaceCount()) << c.kept << c.file_gone;
  }
  game_.world.SquashShape = kept;
}

TEST_F(InPlayTest, ASquashFlattensFrameByFrameAndAnAbandonedOneEndsAsAFinishedOneDoes) {
  World& world = game_.world;
  const auto fresh_mesh = game_.shell.D3DRM->CreateMeshBuilder();
  rm::MeshBuilder& fresh = *fresh_mesh;
  fresh.LoadFromFile("frog.x");
  fresh.ScaleMesh(0.03f, 0.03f, 0.03f);
  const rm::Box box = fresh.GetBox();
  ASSERT_EQ(world.SquashMesh->GetBox().min, box.min);
  ASSERT_EQ(world.SquashMesh->GetBox().max, box.max);
  // The squashed mesh's height and width as each frame shows them.
  std::vector<rm::Box> shown;
  doubles_.window.OnPresent([&] { shown.push_back(world.SquashMesh->GetBox()); });

  for (int squash = 0; squash < 2; ++squash) {
    shown.clear();
    PlaceFrog(-30, 0.1f, 6);
    game_.state.VehicleSpeeds.fill(0);
    // The clock runs out in the middle of the animation, which abandons it.
    doubles_.clock.LimitReads(40);
    EXPECT_THROW(KillFrog(game_, false), platform::ClockExhausted) << squash;
    doubles_.clock.LimitReads(50'000'000);
    ASSERT_GT(shown.size(), 1u) << squash;
    ASSERT_LT(shown.size(), 51u) << squash;
    // Each squash starts from the frog's full shape, flattened by 0.9 and widened by 1.005 a frame.
    for (std::size_t n = 0; n < shown.size(); ++n) {
      const double frames = static_cast<double>(n + 1);
      EXPECT_NEAR(shown[n].max.y - shown[n].min.y, (box.max.y - box.min.y) * std::pow(0.9, frames),
                  1e-5)
          << squash << " frame " << n;
      EXPECT_NEAR(shown[n].max.x - shown[n].min.x,
                  (box.max.x - box.min.x) * std::pow(1.005, frames), 1e-4)
          << squash << " frame " << n;
    }
    // Abandoned, it ends as a finished one does: the frog shows its rest cel, SquashMesh has its
    // shape back, no flag stays raised.
    EXPECT_EQ(world.SquashMesh->GetBox().min, box.min) << squash;
    EXPECT_EQ(world.SquashMesh->GetBox().max, box.max) << squash;
    EXPECT_FALSE(game_.state.Squashing) << squash;
    ASSERT_EQ(world.FrogFrame->GetVisualCount(), 1) << squash;
    EXPECT_EQ(world.FrogFrame->GetVisual(0), world.FrogMeshes[0]) << squash;
  }
  doubles_.window.OnPresent(nullptr);
}

TEST_F(InPlayTest, ADrownedFrogWaitsForTheFishAndComesBackBeforeTheRiver) {
  World& world = game_.world;
  PlaceFrog(10.5f, 0.1f, -50.5f);
  world.FishFrame->SetPosition(nullptr, 0, -1, -45);
  rm::Vector direction, up;
  world.FrogFrame->GetOrientation(nullptr, direction, up);
  const auto cel = world.FrogFrame->GetVisual(0);
  const std::uint64_t frames = FramesRendered();

  KillFrog(game_, true);

  // The fish swam 0.22 a frame from (0, -1, -45) until its probe was within 1.0 of the frog.
  const std::uint64_t waited = FramesRendered() - frames;
  EXPECT_GT(waited, 40u);
  EXPECT_LT(waited, 60u);
  EXPECT_FALSE(game_.state.Sinking);
  EXPECT_EQ(world.FrogFrame->GetPosition(nullptr), (rm::Vector{4.5f, 0.2f, -33.4f}));
  EXPECT_EQ(game_.state.FrogPos.y, 0.1f);
  rm::Vector directionAfter, upAfter;
  world.FrogFrame->GetOrientation(nullptr, directionAfter, upAfter);
  EXPECT_EQ(directionAfter, direction);
  EXPECT_EQ(world.FrogFrame->GetVisual(0), cel);
  EXPECT_EQ(game_.state.Energy, 90);
  EXPECT_EQ(Plays("croak.wav"), 1);
  EXPECT_EQ(doubles_.rumble.Shakes(), (std::vector<std::int32_t>{200}));
}

// Whether the fish's probe is within reach of the sunk frog: its x and z taken down to whole
// numbers, each strictly within 1.0 of the frog's.
bool ProbeReaches(const rm::Vector& fish, const rm::Vector& frog) {
  return std::abs(std::floor(fish.x) - frog.x) < 1 && std::abs(std::floor(fish.z) - frog.z) < 1;
}

TEST_F(InPlayTest, AnOrdinaryDrowningEndsOnTheFrameTheFishsProbeReachesTheFrog) {
  World& world = game_.world;
  const rm::Vector frogs[] = {{10.5f, 0.1f, -50.5f}, {-7.4f, 0.1f, -40.4f},
                              {3.6f, 0.1f, -58.5f},  {-12.5f, 0.1f, -44.6f},
                              {0.4f, 0.1f, -37.5f},  {20.55f, 0.1f, -48.4f}};
  std::vector<bool> reached;
  doubles_.window.OnPresent([&] {
    reached.push_back(ProbeReaches(game_.state.FishPos, world.FrogFrame->GetPosition(nullptr)));
  });
  for (const rm::Vector& frog : frogs) {
    world.FishFrame->SetPosition(nullptr, 0, -1, -45);
    PlaceFrog(frog.x, frog.y, frog.z);
    reached.clear();
    KillFrog(game_, true);
    ASSERT_FALSE(reached.empty()) << frog.x << ", " << frog.z;
    // The wait ends on the first frame the probe reaches the frog, not earlier, not later.
    EXPECT_EQ(std::find(reached.begin(), reached.end(), true) - reached.begin(),
              static_cast<std::ptrdiff_t>(reached.size()) - 1)
        << frog.x << ", " << frog.z;
    EXPECT_TRUE(reached.back()) << frog.x << ", " << frog.z;
  }
  doubles_.window.OnPresent(nullptr);
}

TEST_F(InPlayTest, AFrogTheFishSwingsAcrossIsGivenBackOnceTheFishIsWithinOneSwimStep) {
  // On whole numbers the fish's probe never comes within reach: the fish swims to and fro across
  // the frog for ever. The wait ends the first time it is within 0.22 of the frog in x and z.
  World& world = game_.world;
  world.FishFrame->SetPosition(nullptr, 0, -1, -45);
  PlaceFrog(10, 0.1f, -50);
  std::vector<rm::Vector> fish;
  doubles_.window.OnPresent([&] { fish.push_back(game_.state.FishPos); });
  KillFrog(game_, true);
  doubles_.window.OnPresent(nullptr);
  ASSERT_FALSE(fish.empty());
  EXPECT_LT(fish.size(), 60u);
  for (std::size_t n = 0; n < fish.size(); ++n) {
    const bool near = std::abs(fish[n].x - 10) < 0.22 && std::abs(fish[n].z + 50) < 0.22;
    EXPECT_EQ(near, n + 1 == fish.size()) << "frame " << n;
    EXPECT_FALSE(ProbeReaches(fish[n], {10, -0.6f, -50})) << "frame " << n;
  }
  EXPECT_EQ(game_.state.FrogPos.z, -33.4f);
  EXPECT_FALSE(game_.state.Sinking);
}

TEST_F(InPlayTest, ADrownedFrogAlwaysWaitsAtLeastOneFrame) {
  PlaceFrog(0.5f, 0.1f, -44.5f);
  game_.world.FishFrame->SetPosition(nullptr, 0.5f, -1, -44.5f);
  const std::uint64_t frames = FramesRendered();
  KillFrog(game_, true);
  EXPECT_EQ(FramesRendered() - frames, 1u);
}

TEST_F(InPlayTest, AFrogSunkWhereTheFishCannotReachIsGivenBackAfterTheLongestWait) {
  // The fish stays within z -61..-36: a frog sunk at exactly -35 is beyond its reach for good.
  PlaceFrog(0.5f, 0.1f, -35);
  const std::uint64_t frames = FramesRendered();
  KillFrog(game_, true);
  EXPECT_EQ(FramesRendered() - frames, 600u);
  EXPECT_EQ(game_.state.FrogPos.z, -33.4f);
  EXPECT_FALSE(game_.state.Sinking);
  EXPECT_EQ(game_.state.Energy, 90);
}

TEST_F(InPlayTest, AnEndingPlays281FramesAndReturnsToTheMenu) {
  for (const bool gameOver : {false, true}) {
    World& world = game_.world;
    EnterPlay();
    const std::uint64_t frames = FramesRendered();
    bool switched = false;
    try {
      EndGame(game_, gameOver);
    } catch (const LoopSwitch& loopSwitch) {
      switched = loopSwitch.target == LoopTarget::Menu;
    }
    EXPECT_TRUE(switched) << gameOver;
    EXPECT_EQ(FramesRendered() - frames, 281u) << gameOver;
    EXPECT_EQ(world.EndFrame->GetVisualCount(), 0) << gameOver;
    EXPECT_EQ(game_.state.GameMode, kModeMenu) << gameOver;
    EXPECT_EQ(game_.state.CameraView, 3) << gameOver;
    EXPECT_EQ(game_.state.FrogPos, (rm::Vector{0, 0.1f, 0})) << gameOver;
    EXPECT_EQ(world.MenuPlayFrame->GetVisualCount(), 1) << gameOver;
    EXPECT_EQ(world.ScoreBarFrame->GetVisualCount(), 0) << gameOver;
  }
}

TEST_F(PlayTest, TheTenthDeathEndsTheGame) {
  int deaths = 0;
  std::uint64_t framesAtLastDeath = 0;
  std::uint64_t endingFrames = 0;
  std::int32_t energyAfter = -1;
  Run([&](std::int64_t frame) {
    if (frame == 0) return Keys({scan::kReturn});
    if (frame == 1) ParkCreatures();
    GameState& state = game_.state;
    if (state.GameMode == kModeMenu) {
      endingFrames = FramesRendered() - framesAtLastDeath;
      energyAfter = state.Energy;
      throw StopRun{};
    }
    // Energy 0: the ending is over and the game reads the keys once more to return to the menu.
    if (frame >= 4 && state.HopFrame == 0 && state.Energy > 0) {
      // Onto bush 0, which is never a gap: the hedge kills in this frame's MoveFrog.
      PlaceFrog(34, 0.1f, -24.3f);
      ++deaths;
      framesAtLastDeath = FramesRendered();
      EXPECT_EQ(state.Energy, 110 - 10 * deaths);
    }
    return Keys();
  });
  EXPECT_EQ(deaths, 10);
  EXPECT_EQ(energyAfter, 0);
  // The frame of the last death, drawn before the ending begins, then the ending's 281.
  EXPECT_EQ(endingFrames, 1u + 281u);
  EXPECT_EQ(game_.state.FrogPos, (rm::Vector{0, 0.1f, 0}));
  EXPECT_EQ(Plays("croak.wav"), 10);
  // One shake per death; the ending itself does not shake.
  EXPECT_EQ(doubles_.rumble.Shakes().size(), 10u);
}

TEST_F(PlayTest, TheSixthAppleWins) {
  int apples = 0;
  std::uint64_t framesAtLastApple = 0;
  std::uint64_t endingFrames = 0;
  float markerAfterFive = 0;
  Run([&](std::int64_t frame) {
    if (frame == 0) return Keys({scan::kReturn});
    if (frame == 1) ParkCreatures();
    GameState& state = game_.state;
    if (state.GameMode == kModeMenu) {
      endingFrames = FramesRendered() - framesAtLastApple;
      throw StopRun{};
    }
    if (frame >= 4 && state.HopFrame == 0 && apples < 6) {
      if (apples == 5) markerAfterFive = game_.world.ScoreMarker->GetPosition(nullptr).x;
      const rm::Vector at = game_.world.AppleFrame->GetPosition(nullptr);
      PlaceFrog(at.x, 0.1f, at.z);
      ++apples;
      framesAtLastApple = FramesRendered();
    }
    return Keys();
  });
  EXPECT_EQ(apples, 6);
  // The frame of the sixth apple, drawn before the ending begins, then the ending's 281.
  EXPECT_EQ(endingFrames, 1u + 281u);
  EXPECT_NEAR(markerAfterFive, -0.75f + 5 * 0.29f, 1e-5);
  EXPECT_EQ(game_.state.FrogPos, (rm::Vector{0, 0.1f, 0}));
  EXPECT_EQ(game_.state.GameMode, kModeMenu);
}

// Between two returns of WaitFrame a frame is drawn, from the menu's first frame on: through the
// menu's slides, the switches between the menu and play, deaths of every kind and the ending the
// last one starts. Each of those begins inside a frame of a loop and first draws that frame, or
// the picture would stand for two frame periods. (After a sequence the loop draws the rest of its
// frame too, so an interval may show two.)
TEST_F(PlayTest, EveryFrameIsDrawnThroughSlidesSwitchesDeathsAndTheEnding) {
  struct DrawnPerWait : FrameObserver {
    std::function<void()> on_frame;
    void OnStarted(Game&) override {}
    void OnFrame(Game&, long long) override { on_frame(); }
  } observer;
  std::vector<std::uint64_t> drawn;  // per wait, from the first frame drawn on
  std::uint64_t at_last_wait = 0;
  observer.on_frame = [&] {
    if (!game_.shell.Device) return;
    const std::uint64_t now = FramesRendered();
    if (at_last_wait > 0) drawn.push_back(now - at_last_wait);
    at_last_wait = now;
  };
  game_.shell.Observer = &observer;

  enum Kind { kHedge, kSquash, kDrown };
  int games = 0;
  int deaths = 0;
  Run([&](std::int64_t frame) {
    if (frame == 0) return Keys({scan::kDown});  // a slide to Quit
    if (frame == 1) return Keys({scan::kUp});    // and back to Play
    GameState& state = game_.state;
    if (state.GameMode == kModeMenu) {
      if (games == 2) throw StopRun{};
      ++games;
      return Keys({scan::kReturn});
    }
    if (games == 2) return Keys({scan::kEscape});  // the second game is left at once
    if (state.HopFrame == 0 && state.Energy > 0 && !state.Squashing && !state.Sinking) {
      ParkCreatures();
      ++deaths;
      const Kind kind = static_cast<Kind>((deaths + 2) % 3);
      if (kind == kHedge) {
        PlaceFrog(34, 0.1f, -24.3f);  // bush 0 is never a gap: this frame's MoveFrog kills
      } else {                        // stung by the bee on the road, or riding a log on the river
        const float z = kind == kDrown ? -48.0f : 6.0f;
        PlaceFrog(-30, 0.1f, z);
        state.RiddenLog = kind == kDrown ? 0 : kNoLog;
        game_.world.BeeFrame->SetPosition(nullptr, -30, 0.5f, z);
      }
    }
    return Keys();
  });
  game_.shell.Observer = nullptr;

  EXPECT_EQ(games, 2);
  EXPECT_EQ(deaths, 10);
  EXPECT_EQ(Plays("splat.wav"), 3);
  EXPECT_EQ(game_.state.GameMode, kModeMenu);
  ASSERT_GT(drawn.size(), 2 * 21u + 281u + 3 * 51u);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_GE(drawn[i], 1u) << "wait " << i;
  }
}

}  // namespace
}  // namespace pondix_test
