#include "game/scene/camera.h"

#include <cmath>

namespace pondix {
namespace {

// Animation angles turn degrees into radians with 3.14, not pi: the orbit, the bobbing and the
// apple's path all run on this slightly short circle.
double Radians(double degrees) {
  return degrees / 180 * 3.14;
}

// One tenth of the way from `from` toward `to`, computed in double precision.
float Glide(float from, float to) {
  return static_cast<float>(from + (static_cast<double>(to) - from) / 10);
}

void PlaceGoalForView(Game& game) {
  World& world = game.world;
  GameState& state = game.state;
  const rm::Vector frog = state.FrogPos;

  if (state.CameraView == 0) world.CameraGoal->SetPosition(nullptr, frog.x, 4, frog.z + 13);
  if (state.CameraView == 2) world.CameraGoal->SetPosition(nullptr, frog.x, 17, frog.z + 15);
  if (state.CameraView == 4) {
    world.CameraGoal->SetPosition(nullptr, 0, 80, frog.z);
    world.FrogMarker->SetPosition(nullptr, 0, 0, frog.z - 1);
    world.CameraGoal->LookAt(world.FrogMarker, nullptr, rm::Frame::kNoRoll);
  }
  world.FrogMarker->SetPosition(nullptr, frog.x, 0, frog.z);
  if (state.GameMode == kModePlaying && state.CameraView != 4) {
    world.CameraGoal->LookAt(world.FrogMarker, nullptr, rm::Frame::kNoRoll);
  }
  // The first-person view turns from where the goal stood in the previous frame, then moves.
  if (state.CameraView == 1) world.CameraGoal->SetPosition(nullptr, frog.x, 3, frog.z + 2);

  // The sky dome travels with the goal; from high above it is lowered so it still surrounds the
  // whole playfield.
  const float sky_y = state.CameraView == 4 ? -200.0f : 0.0f;
  world.SkyFrame->SetPosition(world.CameraGoal, 0, sky_y, 0);
}

void AdvanceAnimAngle(GameState& state) {
  state.AnimAngle = state.AnimAngle + 0.2;
  if (state.AnimAngle >= 360) state.AnimAngle = 0;
}

void AnimateMenu(Game& game, double theta) {
  World& world = game.world;
  const double angle = game.state.AnimAngle;

  world.CameraGoal->SetPosition(nullptr, static_cast<float>(20 * std::sin(theta)), 2,
                                static_cast<float>(20 * std::cos(theta)));
  world.CameraGoal->LookAt(world.FrogFrame, nullptr, rm::Frame::kNoRoll);

  world.CreditsFrame->AddRotation(rm::Frame::kBefore, 0, 1, 0, -0.005f);

  world.TitleFrame->SetPosition(world.Camera, 0, 0.4f,
                                static_cast<float>(2 + std::sin(Radians(4 * angle)) / 8));
  world.SelectorFrame->SetPosition(world.Camera,
                                   static_cast<float>(std::sin(Radians(8 * angle)) / 20 - 0.3),
                                   static_cast<float>(game.state.SelectorY), 2);
}

void MoveApple(Game& game, double theta) {
  World& world = game.world;
  world.AppleFrame->AddRotation(rm::Frame::kBefore, 0, 1, 0, 0.1f);
  // The bob takes AnimAngle / 2 directly as radians, so it runs much faster than the sweep.
  world.AppleFrame->SetPosition(nullptr, static_cast<float>(37 * std::sin(theta)),
                                static_cast<float>(std::sin(game.state.AnimAngle / 2) / 4 + 0.3),
                                static_cast<float>(2 * std::cos(theta) - 66));
}

// Each caustic picture shows for two frames; the sixteen repeat every 32 frames.
void CycleCaustics(Game& game) {
  GameState& state = game.state;
  state.CausticTick = static_cast<int16_t>(state.CausticTick + 1);
  if (state.CausticTick < 2) return;
  state.CausticTick = 0;
  game.world.WaterMesh->SetTexture(game.world.CausticTextures.at(state.CausticIndex));
  state.CausticIndex = static_cast<int16_t>(state.CausticIndex + 1);
  if (state.CausticIndex > 15) state.CausticIndex = 0;
}

void GlideCamera(World& world) {
  const rm::Vector cam = world.Camera->GetPosition(nullptr);
  const rm::Vector goal = world.CameraGoal->GetPosition(nullptr);
  world.Camera->SetPosition(nullptr, Glide(cam.x, goal.x), Glide(cam.y, goal.y),
                            Glide(cam.z, goal.z));

  rm::Vector cam_dir, cam_up, goal_dir, goal_up;
  world.Camera->GetOrientation(nullptr, cam_dir, cam_up);
  world.CameraGoal->GetOrientation(nullptr, goal_dir, goal_up);
  const rm::Vector dir{Glide(cam_dir.x, goal_dir.x), Glide(cam_dir.y, goal_dir.y),
                       Glide(cam_dir.z, goal_dir.z)};
  // First with an up that suits a vertical direction, then levelled with the world's up; when
  // the direction is vertical the level step keeps the first result.
  world.Camera->SetOrientation(nullptr, dir.x, dir.y, dir.z, 0, 0, -1);
  rm::Vector eased, eased_up;
  world.Camera->GetOrientation(nullptr, eased, eased_up);
  world.Camera->SetOrientation(world.SceneRoot, eased.x, eased.y, eased.z, 0, 1, 0);
}

}  // namespace

void UpdateCamera(Game& game) {
  PlaceGoalForView(game);
  AdvanceAnimAngle(game.state);

  const double theta = Radians(game.state.AnimAngle);
  if (game.state.GameMode == kModeMenu) AnimateMenu(game, theta);
  MoveApple(game, theta);
  CycleCaustics(game);
  GlideCamera(game.world);
}

}  // namespace pondix
