/*
 * Runs the river's logs and the fish that follows the frog. ResetLogs sets LogSpeeds, which
 * MoveLogs turns into drift and the frog's ride reads too, so log and rider keep pace. CheckFish
 * steers by FrogPos and leaves its result in FishPos, which the drowning sequence uses to see
 * whether the fish has arrived.
 */
#include "game/play/river.h"

#include <cmath>

namespace pondix {

namespace {

constexpr float kEastWrapX = 41;   // even logs past this jump back by 91
constexpr float kWestWrapX = -45;  // odd logs past this jump back by 90
constexpr float kFishNearZ = -36;
constexpr float kFishFarZ = -61;

}  // namespace

void ResetLogs(Game& game) {
  platform::Random& random = game.platform.random;
  GameState& state = game.state;
  random.Randomize();
  state.LogSpeeds[0] = static_cast<float>(random.Rnd() * 0.05 + 0.07);
  for (int i = 1; i < kLogCount; ++i) {
    // Each speed builds on the one before, so 0.10 for log 0 gives log 8 0.26.
    state.LogSpeeds[i] = static_cast<float>(state.LogSpeeds[i - 1] + 0.02);
    const float r = random.Rnd();
    const auto& frame = game.world.LogFrames[i];
    frame->SetPosition(frame, r * 50 - 25, 0, 0);
  }
}

void MoveLogs(Game& game) {
  GameState& state = game.state;
  for (int i = 0; i < kLogCount; i += 2) {
    const auto& frame = game.world.LogFrames[i];
    frame->SetPosition(frame, state.LogSpeeds[i], 0, 0);
    state.LogPos[i] = frame->GetPosition(nullptr);
    // A log at 41.1 jumps to -49.9. The frog rides by speed alone, so the jump does not take it
    // along.
    if (state.LogPos[i].x > kEastWrapX) {
      frame->SetPosition(frame, -91, 0, 0);
    }
  }
  for (int i = 1; i < kLogCount; i += 2) {
    const auto& frame = game.world.LogFrames[i];
    frame->SetPosition(frame, -state.LogSpeeds[i], 0, 0);
    state.LogPos[i] = frame->GetPosition(nullptr);
    if (state.LogPos[i].x < kWestWrapX) {
      frame->SetPosition(frame, 90, 0, 0);
    }
  }
  const auto roll = static_cast<float>(std::sin(state.AnimAngle / 8) / 32);
  for (int i = 0; i < kLogCount; ++i) {
    if (i != state.RiddenLog) {
      // The roll is about the log's own x axis, which leaves its direction of drift unchanged.
      game.world.LogFrames[i]->AddRotation(rm::Frame::kBefore, 1, 0, 0, roll);
    }
  }
}

void CheckFish(Game& game) {
  World& world = game.world;
  GameState& state = game.state;
  const auto& fish = world.FishFrame;

  world.FrogMarker->SetPosition(nullptr, state.FrogPos.x, -1.5f, state.FrogPos.z);
  fish->LookAt(world.FrogMarker, nullptr, rm::Frame::kNoRoll);
  fish->SetPosition(fish, 0, 0, state.Sinking ? kSinkingFishStep : kFishStep);
  // The swim above aims at depth -1.5; this second aim, at -1, changes only where the fish faces.
  world.FrogMarker->SetPosition(nullptr, state.FrogPos.x, -1, state.FrogPos.z);
  fish->LookAt(world.FrogMarker, nullptr, rm::Frame::kNoRoll);
  state.FishPos = fish->GetPosition(nullptr);

  if (state.FishPos.z <= kFishFarZ) {
    fish->SetPosition(nullptr, state.FishPos.x, state.FishPos.y, kFishFarZ);
  }
  if (state.FishPos.z >= kFishNearZ) {
    fish->SetPosition(nullptr, state.FishPos.x, state.FishPos.y, kFishNearZ);
  }

  state.FishTick += 1;
  if (state.Sinking ? state.FishTick > 2 : state.FishTick > 4) {
    const int next = (state.FishCel + 1) % 4;
    // FishCel must name the cel now on the frame, because it selects the one to remove.
    fish->DeleteVisual(world.FishMeshes.at(state.FishCel));
    fish->AddVisual(world.FishMeshes.at(next));
    state.FishTick = 0;
    state.FishCel = static_cast<std::int16_t>(next);
  }
}

}  // namespace pondix
