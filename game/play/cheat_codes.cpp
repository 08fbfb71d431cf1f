#include "game/play/cheat_codes.h"

#include <exception>
#include <filesystem>

#include "game/play/traffic.h"
#include "platform/file_address.h"

namespace pondix {
namespace {

// Opens the About page in the desktop's browser. When no browser could be asked to, the player
// is told so and where the page lies, and the game goes on.
void OpenAboutPage(Game& game) {
  const std::filesystem::path page = game.platform.data_directory / kAboutPage;
  try {
    game.platform.launcher.OpenWebPage(platform::FileAddress(page));
  } catch (const std::exception& failure) {
    game.platform.dialogs.MessageBox(
        "The About page could not be opened in a web browser (" + std::string(failure.what()) +
            ").\n\nThe page is the file " + page.string() + "; open it in a browser yourself.",
        "Pondix", platform::MessageIcon::Exclamation);
  }
}

}  // namespace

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
    OpenAboutPage(game);
  } else if (code == "zipcart") {
    RaiseSpeeds(game);
  }
}

}  // namespace pondix
