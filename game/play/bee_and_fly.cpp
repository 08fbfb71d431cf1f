/*
 * Moves the chasing bee and the fly by turning each frame and then stepping it along its own z
 * axis, after which a sine bob replaces the height. FrogMarker is a scratch target shared with
 * other code, so it is placed anew before each aim. Contact with the frog is tested last, on the
 * moved frames, and leads to KillFrog or to the fly being eaten.
 */
#include "game/play/bee_and_fly.h"

#include <cmath>

#include "game/frame/sound_bank.h"
#include "game/play/death.h"
#include "game/play/overlaps.h"
#include "game/play/wings.h"

namespace pondix {

namespace {

constexpr float kBeeSpeed = 0.04f;
constexpr float kFlySpeed = 0.08f;
constexpr double kFlyHeight = 0.3;
constexpr double kAwayHeight = -100.3;  // where the fly flies while it is away
constexpr float kAwayDrop = 100;
constexpr float kAwayShift = -23;
constexpr float kFlyAwayFrames = 800;  // away until the clock passes this

}  // namespace

void MoveBee(Game& game) {
  World& world = game.world;
  GameState& state = game.state;
  const auto& bee = world.BeeFrame;

  world.FrogMarker->SetPosition(nullptr, state.FrogPos.x, 0.5f, state.FrogPos.z);
  bee->LookAt(world.FrogMarker, nullptr, rm::Frame::kNoRoll);
  world.AppleBee->LookAt(world.FrogMarker, nullptr, rm::Frame::kNoRoll);
  bee->SetPosition(bee, 0, 0, kBeeSpeed);
  state.BeePos = bee->GetPosition(nullptr);
  bee->SetPosition(nullptr, state.BeePos.x,
                   static_cast<float>(std::sin(state.AnimAngle / 1.6) / 4 + 0.4), state.BeePos.z);
  FlapWings(state.BeeFlap, state.BeeWing, *bee, world.BeeMeshes);

  // Sinking is tested because the drowning loop in KillFrog calls MoveBee every frame; without it
  // a sting there would start a second death inside the first.
  if (Overlaps(*bee, ProbeOf(state.FrogPos), 0.4, 0.4) && state.GameMode == kModePlaying &&
      state.Energy > 0 && !state.DebugDisplay && !state.Sinking) {
    // The bee must leave before KillFrog runs, since the squash calls MoveBee again for 51 frames
    // and would find it still on the frog.
    bee->SetPosition(nullptr, game.platform.random.Rnd() * 30 - 15, 0.5f, -15);
    KillFrog(game, state.RiddenLog != kNoLog);
  }

  FlapWings(state.AppleBeeFlap, state.AppleBeeWing, *world.AppleBee, world.BeeMeshes);
}

void MoveFly(Game& game) {
  World& world = game.world;
  GameState& state = game.state;
  const auto& fly = world.FlyFrame;

  state.FlyTurnClock += 0.5;
  // Adding 0.5 a frame from 1.0, the clock passes 200 on the 399th frame; a clock starting at 0
  // gives 0.5 and turns the fly at once.
  if (state.FlyTurnClock > 200 || state.FlyTurnClock == 0.5) {
    state.FlyToggle = static_cast<Boolean>(~state.FlyToggle);
    if (state.FlyToggle) {
      fly->AddRotation(rm::Frame::kBefore, 0, 1, 0,
                       static_cast<float>(game.platform.random.Rnd() * 3.14 - 1.07));
    } else {
      world.FrogMarker->SetPosition(
          nullptr, 0, static_cast<float>(state.FlyAway ? kAwayHeight : kFlyHeight), -23);
      fly->LookAt(world.FrogMarker, nullptr, rm::Frame::kNoRoll);
    }
    state.FlyTurnClock = 1.0;
  }

  if (state.FlyAway) {
    state.FlyAwayClock += 1;
    if (state.FlyAwayClock > kFlyAwayFrames) {
      state.FlyAway = kFalse;
      state.FlyAwayClock = 0;
      fly->SetPosition(fly, 0, kAwayDrop, kAwayShift);
    }
  }

  fly->SetPosition(fly, 0, 0, kFlySpeed);
  state.FlyPos = fly->GetPosition(nullptr);
  const double height = state.FlyAway ? kAwayHeight : kFlyHeight;
  fly->SetPosition(nullptr, state.FlyPos.x,
                   static_cast<float>(std::sin(state.AnimAngle / 1.6) / 6 + height),
                   state.FlyPos.z);
  FlapWings(state.FlyFlap, state.FlyWing, *fly, world.FlyMeshes);

  if (Overlaps(*fly, ProbeOf(state.FrogPos), 0.4, 0.4) && state.GameMode == kModePlaying &&
      state.FlyPos.y > -2 && !state.FlyAway) {
    PlaySound(game, game.sounds.CroakSound, false, false);
    // A frog with full energy still eats the fly. The marker moves 0.16 for 10 energy, the step
    // KillFrog takes back, so both must change together.
    if (state.Energy < 100) {
      state.Energy += 10;
      world.EnergyMarker->SetPosition(world.EnergyMarker, 0.16f, 0, 0);
    }
    fly->SetPosition(fly, 0, -kAwayDrop, kAwayShift);
    state.FlyPos = fly->GetPosition(nullptr);
    state.FlyAway = kTrue;
  }
}

}  // namespace pondix
