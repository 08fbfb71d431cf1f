#pragma once

namespace pondix {

enum class LoopTarget { Menu, Game };

// Thrown to leave the running main loop for good and enter `target` instead. Not a std::exception,
// so the guards of the loops let it pass; the trampoline of frmGame_Load catches it.
struct LoopSwitch {
  LoopTarget target;
};

// Thrown by frmGame_Unload to end the program; main() catches it and returns `exit_code`.
struct ProgramEnd {
  int exit_code;
};

// Leave the current loop (and every frame loop inside it) and enter MenuLoop.
[[noreturn]] inline void SwitchToMenuLoop() {
  throw LoopSwitch{LoopTarget::Menu};
}

// Leave the current loop (and every frame loop inside it) and enter GameLoop.
[[noreturn]] inline void SwitchToGameLoop() {
  throw LoopSwitch{LoopTarget::Game};
}

}  // namespace pondix
