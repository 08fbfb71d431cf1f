/*
 * Keeps the observer found at construction, so a step's begin and end reach the same one.
 */
#include "game/frame/frame_steps.h"

#include "game/game.h"

namespace pondix {

TimedStep::TimedStep(Game& game, const char* step) : observer_(game.shell.Steps) {
  if (observer_ != nullptr) observer_->StepBegins(step);
}

TimedStep::~TimedStep() {
  if (observer_ != nullptr) observer_->StepEnds();
}

}  // namespace pondix
