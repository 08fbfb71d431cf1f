#pragma once

namespace pondix {

struct Game;

// Told where a frame's time goes: the named steps of the frame loops and of the frame services
// as each begins and ends (steps nest). The pacing benchmark listens; the game runs without a
// listener, and a step then costs a test of one pointer.
class StepObserver {
 public:
  virtual ~StepObserver() = default;
  virtual void StepBegins(const char* step) = 0;
  virtual void StepEnds() = 0;
};

// Marks the scope it lives in as the step `step` (a name that outlives the step: a literal). A
// step left by a failure or a loop switch ends too.
class TimedStep {
 public:
  TimedStep(Game& game, const char* step);
  ~TimedStep();
  TimedStep(const TimedStep&) = delete;
  TimedStep& operator=(const TimedStep&) = delete;

 private:
  StepObserver* observer_;
};

}  // namespace pondix
