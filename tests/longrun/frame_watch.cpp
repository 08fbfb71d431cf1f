/*
 * Measures a long run from inside the game's own event calls. Each DoEvents checks the attached
 * state, calls the hook, then records stack depth and, once warmed up, heap use. Figures from the
 * warm-up and from after it are kept apart so that the test can compare them for growth.
 */
#include "frame_watch.h"

#include <algorithm>

#include "state_invariants.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace longrun {

std::size_t HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

bool WatchedWindow::DoEvents() {
  // The stack grows downwards here, so base minus current frame gives a depth that rises with
  // nesting.
  const std::ptrdiff_t depth = stack_base_ - static_cast<const char*>(__builtin_frame_address(0));
  const int32_t now = now_();
  if (!started_) {
    started_ = true;
    start_tick_ = now;
  }
  // Widened before subtracting, so the difference cannot overflow 32 bits.
  const int64_t passed = static_cast<int64_t>(now) - start_tick_;

  if (state_ != nullptr) {
    ++report_.checks;
    const std::string broken = BrokenInvariant(*state_);
    // The count rises only for a broken check, and the old value is 0 just once, so the first
    // message is kept.
    if (!broken.empty() && report_.broken++ == 0) {
      report_.first_broken = "check " + std::to_string(report_.checks) + " at " +
                             std::to_string(passed) + " ms: " + broken;
    }
  }

  // Runs before the warm-up test, so an EndWarmUp called from the hook takes effect in this same
  // check.
  if (hook_) hook_(passed);
  if (!warmed_up_ && (passed < warm_up_ms_ || !warm_up_may_end_)) {
    report_.deepest_in_warm_up = std::max(report_.deepest_in_warm_up, depth);
    report_.shallowest_in_warm_up = std::min(report_.shallowest_in_warm_up, depth);
    return false;
  }
  const std::size_t heap = HeapBytesInUse();
  if (!warmed_up_) {
    warmed_up_ = true;
    // The check that ends the warm-up sets the heap baseline and also counts as the first one
    // after it.
    report_.heap_after_warm_up = heap;
  }
  report_.heap_peak_after_warm_up = std::max(report_.heap_peak_after_warm_up, heap);
  report_.heap_at_end = heap;
  report_.deepest_after_warm_up = std::max(report_.deepest_after_warm_up, depth);
  report_.shallowest_after_warm_up = std::min(report_.shallowest_after_warm_up, depth);
  return false;
}

}  // namespace longrun
