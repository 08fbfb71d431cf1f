#include "game/play/cheat_codes.h"

#include <exception>
#include <filesystem>
#include <string_view>

#include "game/play/traffic.h"
#include "platform/file_address.h"

namespace pondix {
namespace {

// Tells the player that no browser could be asked to open the About page (`why`) and where the
// page lies, so they can open it themselves; the game goes on.
void SayAboutPageNotOpened(Game& game, const std::string& why) {
  const std::filesystem::path page = game.platform.data_directory / kAboutPage;
  game.platform.dialogs.MessageBox("The About page could not be opened in a web browser (" + why +
                                       ").\n\nThe page is the file " + page.string() +
                                       "; open it in a browser yourself.",
                                   "Pondix", platform::MessageIcon::Exclamation);
}

// Opens the About page in the desktop's browser. An opener that cannot be started is said at
// once; one that fails later is said when its verdict comes (ReportOpenerFailure).
void OpenAboutPage(Game& game) {
  const std::filesystem::path page = game.platform.data_directory / kAboutPage;
  try {
    game.platform.launcher.OpenWebPage(platform::FileAddress(page));
  } catch (const std::exception& failure) {
    SayAboutPageNotOpened(game, failure.what());
  }
}

void ShowDebugDisplay(Game& game) {
  game.state.DebugDisplay = kTrue;
}

void ViewFromOverhead(Game& game) {
  game.state.CameraView = 4;
}

void StopMenuMusic(Game& game) {
  if (game.sounds.MenuMusic) {
    game.sounds.MenuMusic->Stop();
  }
}

// Every cheat code, with what it does: the prompt acts on these and a recording keeps exactly
// these, so the two can never disagree.
struct CheatCode {
  std::string_view code;
  void (*apply)(Game&);
};
constexpr CheatCode kCheatCodes[] = {
    {"quillrank", ShowDebugDisplay}, {"tallmoor", ViewFromOverhead}, {"hushpad", StopMenuMusic},
    {"linkout", OpenAboutPage},      {"zipcart", RaiseSpeeds},
};

const CheatCode* Find(const std::string& lowered) {
  for (const CheatCode& cheat : kCheatCodes) {
    if (lowered == cheat.code) return &cheat;
  }
  return nullptr;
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

std::string AnswerKept(const std::string& answer) {
  const std::string code = LowerCase(answer);
  return Find(code) != nullptr ? code : std::string();
}

void CheatPrompt(Game& game) {
  const std::string code =
      LowerCase(game.platform.dialogs.InputBox("Enter cheat code:", "Enter Code"));
  if (const CheatCode* cheat = Find(code)) cheat->apply(game);
}

void ReportOpenerFailure(Game& game) {
  const std::string failure = game.platform.launcher.OpenerFailure();
  if (!failure.empty()) SayAboutPageNotOpened(game, failure);
}

}  // namespace pondix
