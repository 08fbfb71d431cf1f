#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "game/game_state.h"
#include "platform/doubles/quiet_window.h"
#include "platform/platform.h"

namespace longrun {

// Bytes the program has allocated on the heap right now.
std::size_t HeapBytesInUse();

// What the watch saw over the run.
struct WatchReport {
  int64_t checks = 0;
  int64_t broken = 0;        // checks that found a broken invariant
  std::string first_broken;  // the first of them, with the check's number
  std::size_t heap_after_warm_up = 0;
  std::size_t heap_peak_after_warm_up = 0;
  std::size_t heap_at_end = 0;
  std::ptrdiff_t deepest_in_warm_up = 0;  // bytes of stack below the run's start
  std::ptrdiff_t deepest_after_warm_up = 0;
  // The shallowest check of each part: the main loops' own frames, where every switch between
  // the loops comes back to.
  std::ptrdiff_t shallowest_in_warm_up = PTRDIFF_MAX;
  std::ptrdiff_t shallowest_after_warm_up = PTRDIFF_MAX;
};

// The game window of the long run. It keeps no log; every time the game lets it handle its
// events (at least once a frame, in the main loops and in every nested frame loop) it checks the
// game state, and it measures the heap and the stack depth as the run goes on.
class WatchedWindow : public platform::QuietWindow {
 public:
  using TimeSource = std::function<int32_t()>;

  // `now` reads the game's clock without moving it; `stack_base` is an address in the frame that
  // starts the run. The warm-up lasts at least `warm_up_ms` of game time after the first check
  // and until EndWarmUp() is called, so it can be made to cover the deepest paths (an ending).
  WatchedWindow(TimeSource now, const char* stack_base, int32_t warm_up_ms)
      : now_(std::move(now)), stack_base_(stack_base), warm_up_ms_(warm_up_ms) {}

  void Attach(const pondix::GameState& state) { state_ = &state; }
  // Called at every event check with the game time passed (ms).
  void OnCheck(std::function<void(int64_t)> hook) { hook_ = std::move(hook); }
  // Lets the warm-up end once its least time has passed.
  void EndWarmUp() { warm_up_may_end_ = true; }
  bool WarmedUp() const { return warmed_up_; }
  const WatchReport& Report() const { return report_; }

  bool DoEvents() override;

 private:
  TimeSource now_;
  const char* stack_base_;
  int32_t warm_up_ms_;
  const pondix::GameState* state_ = nullptr;
  std::function<void(int64_t)> hook_;
  bool started_ = false;
  int32_t start_tick_ = 0;
  WatchReport report_;
  bool warm_up_may_end_ = false;
  bool warmed_up_ = false;
};

}  // namespace longrun
