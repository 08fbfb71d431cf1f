/*
 * Folds the state of play into one 32-bit hash, field by field. The order and the type of each
 * field are part of the result, so sums compare only between builds that add the same fields in
 * the same way.
 */
#include "game/frame/state_checksum.h"

#include <cstring>

namespace pondix {
namespace {

class Fnv1a {
 public:
  template <typename T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char byte : bytes) {
      // Unsigned arithmetic wraps modulo 2^32, as the hash needs. Bytes are hashed rather than
      // values, so 0.0 and -0.0 count as different.
      hash_ = (hash_ ^ byte) * 16777619u;
    }
  }
  // Overload resolution prefers this to the template for a vector, so just the three components
  // are hashed, not the object's raw bytes.
  void Add(const rm::Vector& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  std::uint32_t Value() const { return hash_; }

 private:
  std::uint32_t hash_ = 2166136261u;
};

}  // namespace

std::uint32_t StateChecksum(const Game& game, std::uint64_t random_draws) {
  const GameState& s = game.state;
  Fnv1a sum;
  sum.Add(s.GameMode);
  sum.Add(s.FrogPos);
  sum.Add(s.HopFrame);
  sum.Add(s.HopDirection);
  sum.Add(s.RiddenLog);
  sum.Add(s.Score);
  sum.Add(s.Energy);
  for (const rm::Vector& v : s.VehiclePos) sum.Add(v);
  for (const rm::Vector& v : s.LogPos) sum.Add(v);
  for (double speed : s.VehicleSpeeds) sum.Add(speed);
  for (float speed : s.LogSpeeds) sum.Add(speed);
  sum.Add(s.BeePos);
  sum.Add(s.FlyPos);
  sum.Add(s.FishPos);
  // The apple has no variable of its own: its frame holds where it drifts.
  if (game.world.AppleFrame) sum.Add(game.world.AppleFrame->GetPosition(nullptr));
  sum.Add(random_draws);
  return sum.Value();
}

}  // namespace pondix
