/*
 * Charges the time between successive calls to the step that was innermost meanwhile, so nested
 * steps are not counted twice. Begin, End and Shown all go through Account, which advances the
 * shared mark; Shown then files the gathered times under the phase named by the previous Shown.
 * LongIntervals works only on these filed intervals, so the one still under way is not in its
 * answer. Calls must come in time order, with each End closing the latest Begin.
 */
#include "step_profile.h"

#include <algorithm>

namespace bench {

// Runs before open_ changes, because the elapsed time belongs to the step open until now. Once
// started, A begun at 0, B begun at 3 and ended at 5, and A ended at 6 give A 3 + 1 ms and B 2 ms.
void StepProfile::Account(double now_ms) {
  if (started_ && now_ms > mark_)
    current_[open_.empty() ? kOutside : open_.back()] += now_ms - mark_;
  mark_ = now_ms;
}

void StepProfile::Begin(const char* step, double now_ms) {
  Account(now_ms);
  open_.push_back(step);
  if (started_) ++counts_[phase_][step];
}

void StepProfile::End(double now_ms) {
  Account(now_ms);
  if (!open_.empty()) open_.pop_back();
}

void StepProfile::Move(const std::string& from, const std::string& to, double ms) {
  if (!started_ || ms <= 0) return;
  current_[from] -= ms;
  current_[to] += ms;
}

void StepProfile::Shown(const std::string& phase, double now_ms) {
  Account(now_ms);
  if (started_) {
    intervals_[phase_].push_back({now_ms - last_shown_, std::move(current_)});
  }
  current_.clear();
  started_ = true;
  last_shown_ = now_ms;
  phase_ = phase;
}

int StepProfile::Count(const std::string& phase, const std::string& step) const {
  const auto in_phase = counts_.find(phase);
  if (in_phase == counts_.end()) return 0;
  const auto count = in_phase->second.find(step);
  return count == in_phase->second.end() ? 0 : count->second;
}

std::vector<StepProfile::LongInterval> StepProfile::LongIntervals(
    const std::string& phase, double limit_ms, const std::vector<std::string>& not_causes) const {
  std::vector<LongInterval> found;
  const auto in_phase = intervals_.find(phase);
  if (in_phase == intervals_.end()) return found;
  const std::vector<Interval>& intervals = in_phase->second;
  // Each step's median time over all the phase's intervals (0 where it did not run).
  std::map<std::string, double> usual;
  for (const Interval& interval : intervals) {
    for (const auto& step : interval.steps) usual.emplace(step.first, 0);
  }
  for (auto& [step, median] : usual) {
    std::vector<double> times;
    times.reserve(intervals.size());
    for (const Interval& interval : intervals) {
      const auto time = interval.steps.find(step);
      times.push_back(time == interval.steps.end() ? 0 : time->second);
    }
    // For an even count this takes the upper middle value: 1, 2, 3, 4 gives 3 (index 2).
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2),
                     times.end());
    median = times[times.size() / 2];
  }
  for (std::size_t i = 0; i < intervals.size(); ++i) {
    const Interval& interval = intervals[i];
    if (interval.ms <= limit_ms) continue;
    LongInterval entry;
    entry.index = static_cast<int>(i);
    entry.ms = interval.ms;
    entry.steps.assign(interval.steps.begin(), interval.steps.end());
    std::sort(entry.steps.begin(), entry.steps.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    // Starting at -1 lets a step slightly under its median be the cause, while one that is 1 ms or
    // more under cannot be.
    double most = -1;
    for (const auto& [step, time] : interval.steps) {
      if (std::find(not_causes.begin(), not_causes.end(), step) != not_causes.end()) continue;
      const double beyond = time - usual[step];
      if (beyond > most) {
        most = beyond;
        entry.cause = step;
        entry.cause_ms = time;
        entry.usual_ms = usual[step];
      }
    }
    found.push_back(std::move(entry));
  }
  return found;
}

}  // namespace bench
