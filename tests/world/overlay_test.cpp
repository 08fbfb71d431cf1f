#include <cmath>
#include <string>
#include <vector>

#include "game/scene/camera.h"
#include "game/scene/menu.h"
#include "tests/world/world_fixture.h"

namespace pondix_test {
namespace {

using pondix::FramePtr;
using pondix::MeshPtr;
using W = pondix::World;

class OverlayTest : public WorldTest {
 protected:
  void SetUp() override { Build(); }
};

struct OverlayPlace {
  const char* name;
  FramePtr W::*frame;
  FramePtr W::*parent;
  rm::Vector place;  // in the parent's axes
};

const OverlayPlace kOverlays[] = {
    {"MenuPlayFrame", &W::MenuPlayFrame, &W::Camera, {0.114f, 0, 2}},
    {"MenuQuitFrame", &W::MenuQuitFrame, &W::Camera, {0, -0.3f, 2}},
    {"TitleFrame", &W::TitleFrame, &W::Camera, {0, 0.4f, 2}},
    {"SelectorFrame", &W::SelectorFrame, &W::Camera, {-0.25f, 0, 2}},
    {"CreditsFrame", &W::CreditsFrame, &W::Camera, {0, -1.8f, 2}},
    {"ScoreBarFrame", &W::ScoreBarFrame, &W::Camera, {0, 0.7f, 2}},
    {"EnergyBarFrame", &W::EnergyBarFrame, &W::Camera, {0, -0.7f, 2}},
    {"EndFrame", &W::EndFrame, &W::Camera, {0, 0, 6}},
    // Where ShowHud puts them at the start of a game.
    {"ScoreMarker", &W::ScoreMarker, &W::ScoreBarFrame, {-0.75f, 0, 0}},
    {"EnergyMarker", &W::EnergyMarker, &W::EnergyBarFrame, {0.75f, 0, 0}},
};

// The overlays hang on the camera: wherever it goes and however it turns, each keeps its place
// in the camera's axes.
TEST_F(OverlayTest, EveryOverlayKeepsItsPlaceInTheCameraAxes) {
  const auto check = [&] {
    for (const OverlayPlace& row : kOverlays) {
      SCOPED_TRACE(row.name);
      const FramePtr& frame = world_.*row.frame;
      const FramePtr& parent = world_.*row.parent;
      EXPECT_EQ(frame->GetParent(), parent.get());
      EXPECT_TRUE(Near(frame->GetPosition(parent), row.place));
      const rm::Vector in_world = parent->Transform(world_.SceneRoot, row.place);
      EXPECT_TRUE(Near(frame->GetPosition(world_.SceneRoot), in_world, 1e-3));
    }
  };
  pondix::ShowHud(game_);
  check();
  world_.Camera->SetPosition(nullptr, 12, 7, -30);
  world_.Camera->AddRotation(rm::Frame::kBefore, 1, 0.5f, 0, 0.8f);
  check();
  // The camera's glide over a few frames of play moves and turns it again.
  state_.GameMode = pondix::kModePlaying;
  state_.CameraView = 2;
  for (int i = 0; i < 5; ++i) pondix::UpdateCamera(game_);
  check();
}

// The selector frog is turned in toward the menu items.
TEST_F(OverlayTest, SelectorFrogIsTurnedTowardTheItems) {
  rm::Vector direction, up;
  world_.SelectorFrame->GetOrientation(world_.Camera, direction, up);
  EXPECT_TRUE(Near(direction, {std::sin(-1.1f), 0, std::cos(-1.1f)}));
  EXPECT_TRUE(Near(up, {0, 1, 0}));
}

struct Shown {
  const char* name;
  FramePtr W::*frame;
  MeshPtr W::*mesh;
  bool menu;  // shown in the menu state, else in the play state
};

const Shown kVisuals[] = {
    {"play item", &W::MenuPlayFrame, &W::MenuPlayMesh, true},
    {"quit item", &W::MenuQuitFrame, &W::MenuQuitMesh, true},
    {"title", &W::TitleFrame, &W::TitleMesh, true},
    {"selector", &W::SelectorFrame, &W::SelectorMesh, true},
    {"credits", &W::CreditsFrame, &W::CreditsMesh, true},
    {"score bar", &W::ScoreBarFrame, &W::ScoreBarMesh, false},
    {"energy bar", &W::EnergyBarFrame, &W::EnergyBarMesh, false},
    {"score marker", &W::ScoreMarker, &W::WheelMesh, false},
    {"energy marker", &W::EnergyMarker, &W::WheelMesh, false},
};

enum class Overlay { Menu, Hud, Both };

void ExpectOverlay(const W& world, Overlay expected) {
  for (const Shown& row : kVisuals) {
    SCOPED_TRACE(row.name);
    const FramePtr& frame = world.*row.frame;
    const bool shown = expected == Overlay::Both || (expected == Overlay::Menu) == row.menu;
    ASSERT_EQ(frame->GetVisualCount(), shown ? 1 : 0);
    if (shown) {
      EXPECT_EQ(frame->GetVisual(0), world.*row.mesh);
    }
  }
}

TEST_F(OverlayTest, SwitchesBetweenMenuAndHudByVisualsOnly) {
  std::vector<rm::Vector> places;
  for (const OverlayPlace& row : kOverlays)
    places.push_back((world_.*row.frame)->GetPosition(nullptr));

  SCOPED_TRACE("right after start-up");
  ExpectOverlay(world_, Overlay::Menu);
  pondix::ShowHud(game_);
  ExpectOverlay(world_, Overlay::Hud);
  pondix::ShowMenu(game_, false);
  ExpectOverlay(world_, Overlay::Menu);
  pondix::ShowMenu(game_, false);
  ExpectOverlay(world_, Overlay::Menu);
  pondix::ShowHud(game_);
  pondix::ShowHud(game_);
  ExpectOverlay(world_, Overlay::Hud);
  // The first call, made while no bar is shown, leaves the bars alone.
  pondix::ShowMenu(game_, true);
  ExpectOverlay(world_, Overlay::Both);

  // Only the markers move (ShowHud puts them at the ends of their bars); the frames keep their
  // places.
  for (size_t i = 0; i < places.size(); ++i) {
    const OverlayPlace& row = kOverlays[i];
    if (row.frame == &W::ScoreMarker || row.frame == &W::EnergyMarker) continue;
    EXPECT_TRUE(Near((world_.*row.frame)->GetPosition(nullptr), places[i])) << row.name;
  }
}

// Going back to the menu and starting again puts the score to 0, the energy to 100 and both
// markers back at their starting ends, whatever they were.
TEST_F(OverlayTest, ShowHudStartsAGameAfresh) {
  pondix::ShowHud(game_);
  state_.Score = 40;
  state_.Energy = 30;
  world_.ScoreMarker->SetPosition(world_.ScoreMarker, 0.64f, 0, 0);
  world_.EnergyMarker->SetPosition(world_.EnergyMarker, -1.12f, 0.2f, 0);
  pondix::ShowMenu(game_, false);
  EXPECT_EQ(state_.Score, 40) << "the menu keeps the last score";

  pondix::ShowHud(game_);
  EXPECT_EQ(state_.Score, 0);
  EXPECT_EQ(state_.Energy, 100);
  EXPECT_TRUE(Near(world_.ScoreMarker->GetPosition(world_.ScoreBarFrame), {-0.75f, 0, 0}));
  EXPECT_TRUE(Near(world_.EnergyMarker->GetPosition(world_.EnergyBarFrame), {0.75f, 0, 0}));
}

}  // namespace
}  // namespace pondix_test
