#include "game/play/frog.h"

#include <array>
#include <cmath>
#include <string>

#include "game/frame/sound_bank.h"
#include "game/play/death.h"
#include "game/play/overlaps.h"
#include "game/play/single_text.h"
#include "game/play/traffic.h"

namespace pondix {

namespace {

constexpr float kStepLength = 0.17f;
constexpr std::int16_t kLastMovingFrame = 19;
constexpr std::int16_t kLandingFrame = 22;  // also set after the apple: land at once
constexpr float kRiverNearZ = -35;          // open water, bounds included
constexpr float kRiverFarZ = -62;
constexpr float kRiverSideX = 42;           // carried beyond this the frog drowns
constexpr std::int32_t kWinningScore = 60;  // the sixth apple

// The frog turns to face its hop. The angles are whole degrees scaled by 3.14, not pi, and
// direction 8 uses 0.001 degrees, so every hop drifts very slightly sideways.
void Face(rm::Frame& frog, std::int16_t direction) {
  double degrees = 0;
  switch (direction) {
    case 8:
      degrees = 0.001;
      break;
    case 2:
      degrees = 180;
      break;
    case 4:
      degrees = -90;
      break;
    case 6:
      degrees = -270;
      break;
    default:
      return;  // keeps its facing
  }
  frog.AddRotation(rm::Frame::kReplace, 0, 1, 0, static_cast<float>(degrees / 180 * 3.14));
}

// The frog's cel changes in the middle of a hop: {frame, cel shown before, cel shown after}.
struct CelChange {
  std::int16_t frame;
  int from;
  int to;
};
constexpr std::array<CelChange, 5> kCelChanges{
    {{2, 0, 1}, {5, 1, 2}, {10, 2, 3}, {15, 3, 4}, {19, 4, 0}}};

void HopStep(Game& game) {
  World& world = game.world;
  GameState& state = game.state;
  if (state.HopFrame <= 0) {
    return;
  }
  state.HopFrame += 1;
  if (state.HopFrame > kLastMovingFrame) {
    return;
  }
  if (state.HopFrame < 3) {
    Face(*world.FrogFrame, state.HopDirection);
    state.RiddenLog = kNoLog;
  }
  const double height = std::cos((state.HopFrame + 8) / 3.0) / 2 + 0.6;
  world.FrogFrame->SetPosition(nullptr, state.FrogPos.x, static_cast<float>(height),
                               state.FrogPos.z);
  world.FrogFrame->SetPosition(world.FrogFrame, 0, 0, -kStepLength);
  state.FrogPos = world.FrogFrame->GetPosition(nullptr);

  rm::Vector& pos = state.FrogPos;
  if (pos.y < 0.1f) pos.y = 0.1f;
  if (pos.x < -37.7f) pos.x = -37.6f;
  if (pos.x > 37.7f) pos.x = 37.6f;
  if (pos.z < -70.0f) pos.z = -70.0f;
  if (pos.z > 21.6f) pos.z = 21.5f;

  for (const CelChange& change : kCelChanges) {
    if (state.HopFrame == change.frame) {
      world.FrogFrame->DeleteVisual(world.FrogMeshes[change.from]);
      world.FrogFrame->AddVisual(world.FrogMeshes[change.to]);
    }
  }
}

void Land(Game& game) {
  GameState& state = game.state;
  if (state.HopFrame < kLandingFrame) {
    return;
  }
  state.HopFrame = 0;
  bool onLog = false;
  for (int i = 0; i < kLogCount && !onLog; ++i) {
    if (Overlaps(*game.world.LogFrames[i], ProbeOf(state.FrogPos), 1.5, 0.3)) {
      state.RiddenLog = static_cast<std::int16_t>(i);
      onLog = true;
    }
  }
  if (!onLog && state.FrogPos.z >= kRiverFarZ && state.FrogPos.z <= kRiverNearZ) {
    PlaySound(game, game.sounds.SplashSound, false, false);
    KillFrog(game, true);
  }
}

// The sixth apple wins. The frog sits down where it ate the apple, so the win text shows over
// the far bank, croaks once, and the win scene plays around it. The scene never comes back here.
void Win(Game& game) {
  World& world = game.world;
  GameState& state = game.state;
  world.FrogFrame->SetPosition(nullptr, state.FrogPos.x, 0.2f, state.FrogPos.z);
  for (std::size_t cel = 1; cel < world.FrogMeshes.size(); ++cel) {
    world.FrogFrame->DeleteVisual(world.FrogMeshes[cel]);
  }
  world.FrogFrame->AddVisual(world.FrogMeshes[0]);
  state.HopFrame = 0;
  state.RiddenLog = kNoLog;
  state.FrogPos = world.FrogFrame->GetPosition(nullptr);
  PlaySound(game, game.sounds.CroakSound, false, false);
  EndGame(game, false);
}

void ReachApple(Game& game) {
  World& world = game.world;
  GameState& state = game.state;
  // Once the game is won no apple scores again: the frog stays in the apple's reach while the
  // win scene runs the rules around it.
  if (state.Score >= kWinningScore) {
    return;
  }
  if (!(Overlaps(*world.AppleFrame, ProbeOf(state.FrogPos), 0.5, 0.5) &&
        state.GameMode == kModePlaying)) {
    return;
  }
  state.Score += 10;
  if (state.Score == kWinningScore) {
    Win(game);
    return;
  }
  world.ScoreMarker->SetPosition(world.ScoreMarker, 0.29f, 0, 0);
  world.FrogFrame->SetPosition(nullptr, 4.5f, 0.2f, 21.6f);
  state.HopFrame = kLandingFrame;
  state.FrogPos = world.FrogFrame->GetPosition(nullptr);
  RaiseSpeeds(game);
  PlaySound(game, game.sounds.CroakSound, false, false);
}

void Ride(Game& game) {
  World& world = game.world;
  GameState& state = game.state;
  if (state.RiddenLog == kNoLog) {
    return;
  }
  const float speed = state.LogSpeeds.at(state.RiddenLog);
  world.FrogMarker->SetPosition(nullptr, state.FrogPos.x, state.FrogPos.y, state.FrogPos.z);
  world.FrogFrame->SetPosition(world.FrogMarker, state.RiddenLog % 2 != 0 ? -speed : speed, 0, 0);
  state.FrogPos = world.FrogFrame->GetPosition(nullptr);
  if (state.FrogPos.x < -kRiverSideX) {
    KillFrog(game, true);
  }
  if (state.FrogPos.x > kRiverSideX) {
    KillFrog(game, true);
  }
}

void CheckHedge(Game& game) {
  for (int i = 0; i < kBushCount; ++i) {
    if (Overlaps(*game.world.BushFrames[i], ProbeOf(game.state.FrogPos), 1.6, 1.1) &&
        !game.state.BushGap[i]) {
      KillFrog(game, false);
    }
  }
}

}  // namespace

void MoveFrog(Game& game) {
  HopStep(game);
  Land(game);
  ReachApple(game);
  Ride(game);
  CheckHedge(game);
  if (game.state.DebugDisplay) {
    const std::string& separator = game.shell.DecimalSeparator;
    game.platform.window.SetCaption(SingleText(game.state.FrogPos.x, separator) + "  " +
                                    SingleText(game.state.FrogPos.z, separator));
  }
}

}  // namespace pondix
