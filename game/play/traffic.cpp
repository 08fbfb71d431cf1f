/*
 * Drives the vehicles along fixed lanes and checks the frog against them. ResetTraffic sets places
 * and speeds, and MoveTraffic applies those speeds frame by frame. RaiseSpeeds adds to the same
 * stored speeds, and the vehicles keep the gain until the next reset.
 */
#include "game/play/traffic.h"

#include <array>
#include <cmath>

#include "game/frame/sound_bank.h"
#include "game/play/death.h"
#include "game/play/overlaps.h"

namespace pondix {

namespace {

struct VehicleStart {
  float x;
  float z;
  double speed;
};

// Vehicles 0..4 drive toward +x in the lanes at z -9 and -2, vehicles 5..9 toward -x in the
// lanes at z 13 and 6.
constexpr std::array<VehicleStart, kVehicleCount> kVehicleStarts{{
    {60, -9, 0.4},
    {35, -9, 0.4},
    {60, -2, 0.32},
    {35, -2, 0.32},
    {15, -2, 0.32},
    {60, 13, 0.41},
    {30, 13, 0.41},
    {60, 6, 0.33},
    {40, 6, 0.33},
    {10, 6, 0.33},
}};

// Splits the table by direction and must match the five frames that BuildVehicles turns round.
constexpr int kFirstWestbound = 5;
constexpr float kWrapX = 60;

}  // namespace

void ResetTraffic(Game& game) {
  for (int i = 0; i < kVehicleCount; ++i) {
    const VehicleStart& start = kVehicleStarts[i];
    game.world.VehicleFrames[i]->SetPosition(nullptr, start.x, 0, start.z);
    game.state.VehicleSpeeds[i] = start.speed;
  }
}

void MoveTraffic(Game& game) {
  World& world = game.world;
  GameState& state = game.state;

  for (int i = 0; i < kVehicleCount; ++i) {
    const auto& frame = world.VehicleFrames[i];
    // The step is along the frame's own -z, so one positive speed serves both directions.
    frame->SetPosition(frame, 0, 0, -static_cast<float>(state.VehicleSpeeds[i]));
    const rm::Vector position = frame->GetPosition(world.SceneRoot);
    state.VehiclePos[i] = position;
    // VehiclePos keeps the place before the wrap for the tests below. Vehicle 0, reset to x 60 at
    // speed 0.4, reaches 60.4 and wraps to -60 at once.
    if (i < kFirstWestbound && position.x > kWrapX) {
      frame->SetPosition(nullptr, -kWrapX, 0, position.z);
    } else if (i >= kFirstWestbound && position.x < -kWrapX) {
      frame->SetPosition(nullptr, kWrapX, 0, position.z);
    }
  }

  for (int i = 0; i < kVehicleCount; ++i) {
    const Probe probe = ProbeOf(state.VehiclePos[i]);
    if (!state.Squashing && !state.DebugDisplay && Overlaps(*world.FrogFrame, probe, 1.8, 1.0)) {
      KillFrog(game, false);
    }
    if (!state.Squashing && Overlaps(*world.FrogFrame, probe, 4.0, 1.0)) {
      // For Rnd in [0, 1) r runs from 1 to 10, so the first honk is picked about one time in ten.
      const int r = static_cast<int>(std::floor(game.platform.random.Rnd() * 10 + 1));
      PlaySound(game, r == 1 ? game.sounds.HonkSounds[0] : game.sounds.HonkSounds[1], true, false);
    }
  }
}

void RaiseSpeeds(Game& game) {
  for (double& speed : game.state.VehicleSpeeds) {
    speed += 0.02;
  }
  for (float& speed : game.state.LogSpeeds) {
    speed = static_cast<float>(speed + 0.002);
  }
}

}  // namespace pondix
