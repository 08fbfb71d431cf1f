#include "game/play/cheat_codes.h"

#include "game/play/traffic.h"
#include "platform/file_address.h"

namespace pondix {

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

namespace {

constexpr const char* kCodes[] = {"quillrank", "tallmoor", "hushpad", "linkout", "zipcart"};

}  // namespace

std::string AnswerKept(const std::string& answer) {
  const std::string code = LowerCase(answer);
  for (const char* known : kCodes) {
    if (code == known) return code;
  }
  return {};
}

void CheatPrompt(Game& game) {
  const std::string code =
      LowerCase(game.platform.dialogs.InputBox("Enter cheat code:", "Enter Code"));
  if (code == "quillrank") {
    game.state.DebugDisplay = kTrue;
  } else if (code == "tallmoor") {
    game.state.CameraView = 4;
  } else if (code == "hushpad") {
    if (game.sounds.MenuMusic) {
      game.sounds.MenuMusic->Stop();
    }
  } else if (code == "linkout") {
    game.platform.launcher.OpenWebPage(
        platform::FileAddress(game.platform.data_directory / kAboutPage));
  } else if (code == "zipcart") {
    RaiseSpeeds(game);
  }
}

}  // namespace pondix
