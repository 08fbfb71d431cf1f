#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Where the time between two shown frames went: the time spent in each named step of the frames
// (its own time, without the steps nested in it), interval by interval, and for a long interval
// the step that took longer than it usually does. Times are given by the caller in milliseconds.
class StepProfile {
 public:
  // The name of the time spent outside every step.
  static constexpr const char* kOutside = "(between steps)";

  void Begin(const char* step, double now_ms);
  void End(double now_ms);
  // Moves `ms` of the open interval's time from step `from` to step `to` (a nap's oversleep).
  void Move(const std::string& from, const std::string& to, double ms);
  // A frame was shown at now_ms: the interval since the previous one closes, counted in `phase`.
  // The first frame shown only opens an interval.
  void Shown(const std::string& phase, double now_ms);
  // How often a step began in `phase` (counted from the first frame shown).
  int Count(const std::string& phase, const std::string& step) const;

  struct LongInterval {
    int index = 0;  // of the interval in its phase, from 0
    double ms = 0;
    std::string cause;    // the step that took the most time beyond its usual time
    double cause_ms = 0;  // its time in this interval
    double usual_ms = 0;  // its median time over the phase's intervals
    std::vector<std::pair<std::string, double>> steps;  // every step's time, longest first
  };
  // The intervals of `phase` longer than limit_ms, with their causes. Steps named in `not_causes`
  // (a wait that takes whatever time the frame leaves) are shown but never taken as the cause.
  std::vector<LongInterval> LongIntervals(const std::string& phase, double limit_ms,
                                          const std::vector<std::string>& not_causes) const;

 private:
  struct Interval {
    double ms = 0;
    std::map<std::string, double> steps;
  };
  void Account(double now_ms);

  std::vector<const char*> open_;
  bool started_ = false;
  double mark_ = 0;  // when the time was last accounted
  double last_shown_ = 0;
  std::string phase_;  // of the interval under way
  std::map<std::string, double> current_;
  std::map<std::string, std::map<std::string, int>> counts_;
  std::map<std::string, std::vector<Interval>> intervals_;
};

}  // namespace bench
