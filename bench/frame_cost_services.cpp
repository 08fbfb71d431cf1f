#include "frame_cost_services.h"

#include <ctime>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PONDIX_CALLGRIND 1
#endif

namespace bench {
namespace {

// The frames of a mode that count: the first ones upload textures (as Settled drops them).
constexpr size_t kSettleFrames = 10;

// Processor time used so far by every thread of the process, in milliseconds.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int32_t FrameTimer::TickCount() {
  const auto now = RealClock::now();
  if (!measuring_) {
    after_nap_ = false;
    in_frame_ = false;
  } else if (after_nap_) {
    // The read after a nap is the one that ends the wait: the frame's work starts.
    after_nap_ = false;
    frame_start_ = now;
    frame_start_cpu_ms_ = ProcessCpuMs();
    in_frame_ = true;
    // Every frame asked for is counted: what follows is not measured.
    if (count_instructions_ && counted_frames_ == count_limit_) throw RunOver{};
    const bool playing = state_ != nullptr && state_->GameMode == pondix::kModePlaying;
    if (count_instructions_ && playing == count_playing_ &&
        (playing ? play_ms_ : menu_ms_).size() >= kSettleFrames) {
#ifdef PONDIX_CALLGRIND
      if (counted_frames_ == 0) CALLGRIND_START_INSTRUMENTATION;
      CALLGRIND_TOGGLE_COLLECT;
#endif
      counting_ = true;
    }
  } else if (in_frame_) {
    // The first read of the next wait: the frame's work is done.
    in_frame_ = false;
    const double ms = std::chrono::duration<double, std::milli>(now - frame_start_).count();
    const double cpu_ms = ProcessCpuMs() - frame_start_cpu_ms_;
    between_due_ = true;
    if (counting_) {
#ifdef PONDIX_CALLGRIND
      CALLGRIND_TOGGLE_COLLECT;
#endif
      counting_ = false;
      ++counted_frames_;
    }
    if (state_ != nullptr && state_->GameMode == pondix::kModePlaying) {
      play_ms_.push_back(ms);
      play_cpu_ms_.push_back(cpu_ms);
      if (static_cast<int>(play_ms_.size()) >= play_frames_wanted_) throw RunOver{};
    } else {
      menu_ms_.push_back(ms);
      menu_cpu_ms_.push_back(cpu_ms);
    }
  }
  return now_;
}

void FrameTimer::Nap(int32_t milliseconds) {
  now_ += milliseconds > 0 ? milliseconds : 1;
  after_nap_ = true;
  if (between_due_ && between_frames_) {
    between_due_ = false;
    const auto start = RealClock::now();
    const double start_cpu_ms = ProcessCpuMs();
    const bool count = count_floor_ && menu_ms_.size() >= kSettleFrames &&
                       (state_ == nullptr || state_->GameMode != pondix::kModePlaying);
#ifdef PONDIX_CALLGRIND
    if (count && counted_frames_ == 0) CALLGRIND_START_INSTRUMENTATION;
    if (count) CALLGRIND_TOGGLE_COLLECT;
#endif
    between_frames_();
#ifdef PONDIX_CALLGRIND
    if (count) CALLGRIND_TOGGLE_COLLECT;
#endif
    if (count) ++counted_frames_;
    between_ms_.push_back(
        std::chrono::duration<double, std::milli>(RealClock::now() - start).count());
    between_cpu_ms_.push_back(ProcessCpuMs() - start_cpu_ms);
  }
}

void BenchPlayer::GetDeviceState(platform::KeyState& keys) {
  keys.fill(0);
  if (state_ == nullptr) return;
  if (state_->GameMode == pondix::kModeMenu) {
    if (++reads_in_menu_ > menu_frames_) keys[platform::scan::kReturn] = 0x80;
    return;
  }
  if (state_->HopFrame == 0) keys[platform::scan::kUp] = 0x80;
}

float FixedRandom::Rnd() {
  state_ = state_ * 1664525u + 1013904223u;
  return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

}  // namespace bench
