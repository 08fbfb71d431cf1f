#pragma once

#include <string>

#include "game/game.h"

namespace pondix {

// The page the "linkout" code opens with the desktop's opener, in the data folder.
inline constexpr const char* kAboutPage = "about.html";

// Asks for a cheat code in a modal input box and applies it. The answer is lowered first and
// must then equal a code exactly: "quillrank" debug display, "tallmoor" overhead view, "hushpad"
// stops the menu music, "linkout" opens the About page (or says where it lies), "zipcart" raises
// the speeds.
void CheatPrompt(Game& game);

// The answer as compared with the codes: ASCII letters lowered, everything else kept.
std::string LowerCase(std::string text);

// Says, in the same words as when it cannot be started, that the opener "linkout" started has
// failed, once it has said so: asked every frame, it never waits for the opener.
void ReportOpenerFailure(Game& game);

// What a recording keeps of an answer: the code it stands for, lowered, or nothing for an answer
// that is no code. The game acts on both exactly as on the answer typed.
std::string AnswerKept(const std::string& answer);

}  // namespace pondix
