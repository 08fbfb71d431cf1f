#pragma once

#include <array>
#include <cstdint>

#include "game/scene/rm/vector.h"

namespace pondix {

// A Boolean of the game is a 16-bit integer holding -1 (true) or 0 (false); it is tested for
// non-zero and inverted with bitwise not.
using Boolean = std::int16_t;
inline constexpr Boolean kTrue = -1;
inline constexpr Boolean kFalse = 0;

// Values of GameMode.
inline constexpr std::int16_t kModePlaying = 1;
inline constexpr std::int16_t kModeMenu = 2;

// RiddenLog when the frog rides no log.
inline constexpr std::int16_t kNoLog = 12;

inline constexpr int kVehicleCount = 10;
inline constexpr int kLogCount = 9;
inline constexpr int kBushCount = 12;

// The shared state of the rules of play, the camera and the menu. Every field lives for the whole
// run of the program; the values below are those it holds once the world has been built.
struct GameState {
  // Play and menu.
  std::int16_t GameMode = kModeMenu;  // 1 playing, 2 menu
  rm::Vector FrogPos{0.0f, 0.1f, 0.0f};
  std::int16_t HopFrame = 0;      // 0 idle, 1..21 hop running, 22 after the apple
  std::int16_t HopDirection = 0;  // 2 toward +z, 4 toward +x, 6 toward -x, 8 toward -z
  std::int16_t RiddenLog = kNoLog;
  std::int32_t Score = 0;
  std::int32_t Energy = 100;

  Boolean DebugDisplay = kFalse;  // set by a cheat code, never cleared
  Boolean Squashing = kFalse;     // true during the squash animation
  Boolean Sinking = kFalse;       // true while a drowned frog waits for the fish

  // Ambient animation clock in degrees, 0 up to (not including) 360.
  double AnimAngle = 0.0;

  // Traffic.
  std::array<double, kVehicleCount> VehicleSpeeds{};
  std::array<rm::Vector, kVehicleCount> VehiclePos{};

  // River.
  std::array<float, kLogCount> LogSpeeds{};
  std::array<rm::Vector, kLogCount> LogPos{};
  std::array<Boolean, kBushCount> BushGap{};  // true for the two missing bushes

  // Creatures.
  rm::Vector BeePos{};
  rm::Vector FlyPos{};
  rm::Vector FishPos{0.0f, -1.0f, -45.0f};
  std::int16_t FishTick = 0;
  std::int16_t FishCel = 0;  // 0..3

  Boolean BeeWing = kFalse;
  Boolean AppleBeeWing = kFalse;
  Boolean FlyWing = kFalse;
  double BeeFlap = 0.0;
  double AppleBeeFlap = 0.0;
  double FlyFlap = 0.0;
  double FlyTurnClock = 0.0;
  Boolean FlyAway = kFalse;
  float FlyAwayClock = 0.0f;  // 0..801 frames while the fly is away
  Boolean FlyToggle = kFalse;

  // Camera and menu.
  std::int16_t CameraView = 3;    // 0..4
  std::int16_t MenuChoice = 0;    // 0 Play, 1 Quit
  double SelectorY = 0.0;         // height of the menu's selector frog
  std::int16_t CausticTick = 0;   // frames since the water texture last changed
  std::int16_t CausticIndex = 0;  // 0..15

  // Keys held in this frame, indexed by scan code; filled once per ReadKeys.
  std::array<std::uint8_t, 256> KeyState{};
};

}  // namespace pondix
