#pragma once

#include <exception>
#include <utility>

#include "game/frame/frame_steps.h"

namespace pondix {

// Runs one statement of a main loop: a failure (any std::exception) ends the statement and is
// dropped, so the loop goes on with its next statement. Loop switches and the program's end are
// not failures and pass through.
template <typename Statement>
void Guarded(Statement&& statement) {
  try {
    std::forward<Statement>(statement)();
  } catch (const std::exception&) {
    // Dropped on purpose: the loop goes on with its next statement.
  }
}

// The same, with the statement timed as the named step (see StepObserver).
template <typename Statement>
void Guarded(Game& game, const char* step, Statement&& statement) {
  try {
    const TimedStep timed(game, step);
    std::forward<Statement>(statement)();
  } catch (const std::exception&) {
    // Dropped on purpose: the loop goes on with its next statement.
  }
}

}  // namespace pondix
