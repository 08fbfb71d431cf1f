// Keyboard commands: the menu, the switches between menu and play, camera keys and cheat codes.
#include <gtest/gtest.h>

#include <string>

#include "game/play/cheat_codes.h"
#include "game/shell/read_keys.h"
#include "tests/play/play_fixture.h"

namespace pondix_test {
namespace {

// A file:// address with every %XX escape turned back into its byte.
std::string DecodedAddress(const std::string& address) {
  std::string decoded;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (address[i] == '%' && i + 2 < address.size()) {
      decoded += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += address[i];
    }
  }
  return decoded;
}

using namespace pondix;
namespace scan = platform::scan;

TEST_F(PlayTest, EnterStartsPlayEscapeReturnsAndEscapeInTheMenuDoesNothing) {
  std::vector<std::int16_t> modes;
  rm::Vector frogInPlay{};
  rm::Vector beeInPlay{};
  Run([&](std::int64_t frame) {
    modes.push_back(game_.state.GameMode);
    switch (frame) {
      case 0:  // menu: Escape does nothing
        return Keys({scan::kEscape});
      case 1:
        return Keys({scan::kReturn});
      case 2:  // the first frame of play
        frogInPlay = game_.state.FrogPos;
        beeInPlay = game_.world.BeeFrame->GetPosition(nullptr);
        EXPECT_EQ(game_.state.CameraView, 2);
        EXPECT_EQ(game_.state.Score, 0);
        EXPECT_EQ(game_.state.Energy, 100);
        EXPECT_EQ(game_.world.ScoreBarFrame->GetVisualCount(), 1);
        EXPECT_EQ(game_.world.MenuPlayFrame->GetVisualCount(), 0);
        return Keys({scan::kEscape});
      case 3:
        EXPECT_EQ(game_.state.FrogPos, (rm::Vector{0, 0.1f, 0}));
        EXPECT_EQ(game_.state.CameraView, 3);
        EXPECT_EQ(game_.world.ScoreBarFrame->GetVisualCount(), 0);
        EXPECT_EQ(game_.world.MenuPlayFrame->GetVisualCount(), 1);
        throw StopRun{};
    }
    return Keys();
  });
  EXPECT_EQ(modes, (std::vector<std::int16_t>{kModeMenu, kModeMenu, kModePlaying, kModeMenu}));
  EXPECT_EQ(frogInPlay, (rm::Vector{4.5f, 0.1f, 21.6f}));
  EXPECT_EQ(beeInPlay.z, -15);
  EXPECT_GE(beeInPlay.x, -15);
  EXPECT_LT(beeInPlay.x, 15);
}

TEST_F(PlayTest, DownChoosesQuitWithASlideAndEnterQuits) {
  const rm::Vector play = {0.114f, 0, 2};
  const rm::Vector quit = {0, -0.3f, 2};
  std::uint64_t slideFrames = 0;
  const bool ended = Run([&](std::int64_t frame) {
    if (frame == 0) {
      slideFrames = FramesRendered();
      return Keys({scan::kDown});
    }
    if (frame == 1) {
      slideFrames = FramesRendered() - slideFrames;
      EXPECT_EQ(game_.state.MenuChoice, 1);
      EXPECT_NEAR(game_.state.SelectorY, -0.315, 1e-9);
      EXPECT_NEAR(game_.world.MenuPlayFrame->GetPosition(nullptr).x, play.x - 0.126, 1e-5);
      EXPECT_NEAR(game_.world.MenuQuitFrame->GetPosition(nullptr).x, quit.x + 0.126, 1e-5);
      return Keys({scan::kDown});  // Quit already chosen: nothing
    }
    if (frame == 2) {
      EXPECT_EQ(game_.state.MenuChoice, 1);
      EXPECT_NEAR(game_.state.SelectorY, -0.315, 1e-9);
      return Keys({scan::kReturn});
    }
    throw StopRun{};
  });
  EXPECT_TRUE(ended);
  EXPECT_TRUE(doubles_.window.Unloaded());
  // The frame the slide starts in (drawn first), the slide's 21 frames and the menu's next frame.
  EXPECT_EQ(slideFrames, 1u + 21u + 1u);
}

TEST_F(PlayTest, DownAndUpTogetherWithPlayChosenLeavePlayChosen) {
  std::uint64_t frames = 0;
  float logX = 0;
  Run([&](std::int64_t frame) {
    if (frame == 0) {
      frames = FramesRendered();
      logX = game_.world.LogFrames[0]->GetPosition(nullptr).x;
      return Keys({scan::kDown, scan::kUp});
    }
    // The frame they start in, then both slides back to back, 42 frames, and the logs stood
    // still during them: since the last read they drifted by one frame only. Up alone with Play
    // chosen slides nothing.
    EXPECT_EQ(FramesRendered() - frames, frame == 1 ? 1u + 42u + 1u : 1u);
    EXPECT_NEAR(game_.world.LogFrames[0]->GetPosition(nullptr).x - logX, game_.state.LogSpeeds[0],
                1e-4);
    EXPECT_EQ(game_.state.MenuChoice, 0);
    EXPECT_NEAR(game_.state.SelectorY, 0, 1e-9);
    EXPECT_NEAR(game_.world.MenuPlayFrame->GetPosition(nullptr).x, 0.114f, 1e-5);
    if (frame == 1) {
      frames = FramesRendered();
      logX = game_.world.LogFrames[0]->GetPosition(nullptr).x;
      return Keys({scan::kUp});  // Play already chosen: nothing
    }
    throw StopRun{};
  });
  EXPECT_EQ(game_.state.MenuChoice, 0);
  EXPECT_NEAR(game_.state.SelectorY, 0, 1e-9);
}

TEST_F(InPlayTest, InTheMenuOnlyUpDownAndEnterDoAnything) {
  game_.state.GameMode = kModeMenu;
  game_.state.CameraView = 3;  // the menu's view: Insert and Home would choose 0 or 2
  game_.state.MenuChoice = 1;  // so that Down does nothing
  game_.state.SelectorY = -0.315;
  const platform::KeyState keys = Keys({scan::kDown, scan::kLeft, scan::kRight, scan::kRightShift,
                                        scan::kInsert, scan::kHome, scan::kEscape});
  keyboard_.SetScript([&](std::int64_t) { return keys; });
  ReadKeys(game_, false);
  EXPECT_EQ(game_.state.HopFrame, 0);
  EXPECT_EQ(game_.state.CameraView, 3);
  EXPECT_TRUE(doubles_.dialogs.Shown().empty());
  EXPECT_EQ(game_.state.GameMode, kModeMenu);
  EXPECT_EQ(Plays("jump.wav"), 0);
}

TEST_F(InPlayTest, CameraKeysTheLastHeldWins) {
  const struct {
    std::vector<int> keys;
    std::int16_t view;
  } cases[] = {
      {{scan::kInsert}, 0},
      {{scan::kDelete}, 1},
      {{scan::kHome}, 2},
      {{scan::kEnd}, 3},
      {{scan::kInsert, scan::kHome}, 2},
      {{scan::kEnd, scan::kDelete}, 3},
      {{}, 3},  // no key: the view stays
  };
  for (const auto& c : cases) {
    const platform::KeyState keys = KeysOf(c.keys);
    keyboard_.SetScript([&](std::int64_t) { return keys; });
    ReadKeys(game_, false);
    EXPECT_EQ(game_.state.CameraView, c.view);
  }
}

// A recording keeps exactly the answers the prompt acts on (lowered), and nothing of the others:
// an answer it acted on but kept empty would put the replay out of step.
TEST_F(InPlayTest, ARecordingKeepsExactlyTheCodesThePromptActsOn) {
  for (const char* answer : {"quillrank", "TallMoor", "hushpad", "LINKOUT", "zipcart", "zip cart",
                             "quill", "linkout!", ""}) {
    SCOPED_TRACE(answer);
    game_.state.DebugDisplay = kFalse;
    game_.state.CameraView = 2;
    doubles_.sound.ClearCalls();
    const std::size_t opened = doubles_.launcher.Opened().size();
    const double speed = game_.state.VehicleSpeeds[0];
    doubles_.dialogs.QueueAnswer(answer);
    CheatPrompt(game_);
    bool music_stopped = false;
    for (const auto& call : doubles_.sound.Calls()) {
      music_stopped = music_stopped || (call.file == "menuhigh.wav" && call.operation == "Stop");
    }
    const bool acted = game_.state.DebugDisplay != kFalse || game_.state.CameraView != 2 ||
                       music_stopped || doubles_.launcher.Opened().size() != opened ||
                       game_.state.VehicleSpeeds[0] != speed;
    const std::string kept = AnswerKept(answer);
    EXPECT_EQ(acted, !kept.empty()) << "kept \"" << kept << "\"";
    if (acted) {
      EXPECT_EQ(kept, LowerCase(answer));
    }
  }
}

TEST_F(InPlayTest, CheatCodesAreLoweredAndMustMatchExactly) {
  const struct {
    const char* answer;
    bool debug;
    std::int16_t view;
    int musicStops;
    int pagesOpened;
    double speedGain;
  } cases[] = {
      {"quillrank", true, 2, 0, 0, 0},   {"QuillRank", true, 2, 0, 0, 0},
      {" quillrank", false, 2, 0, 0, 0}, {"quillrank ", false, 2, 0, 0, 0},
      {"tallmoor", false, 4, 0, 0, 0},   {"HUSHPAD", false, 2, 1, 0, 0},
      {"linkout", false, 2, 0, 1, 0},    {"zipcart", false, 2, 0, 0, 0.02},
      {"", false, 2, 0, 0, 0},           {"zip cart", false, 2, 0, 0, 0},
  };
  const platform::KeyState shift = Keys({scan::kRightShift});
  keyboard_.SetScript([&](std::int64_t) { return shift; });
  for (const auto& c : cases) {
    game_.state.DebugDisplay = kFalse;
    game_.state.CameraView = 2;
    doubles_.sound.ClearCalls();
    const std::size_t opened = doubles_.launcher.Opened().size();
    const double speed = game_.state.VehicleSpeeds[0];
    doubles_.dialogs.QueueAnswer(c.answer);

    ReadKeys(game_, false);

    const platform::ShownDialog& box = doubles_.dialogs.Shown().back();
    EXPECT_EQ(box.kind, "InputBox");
    EXPECT_EQ(box.text, "Enter cheat code:");
    EXPECT_EQ(box.title, "Enter Code");
    EXPECT_EQ(game_.state.DebugDisplay != 0, c.debug) << c.answer;
    EXPECT_EQ(game_.state.CameraView, c.view) << c.answer;
    int stops = 0;
    for (const auto& call : doubles_.sound.Calls()) {
      stops += call.file == "menuhigh.wav" && call.operation == "Stop";
    }
    EXPECT_EQ(stops, c.musicStops) << c.answer;
    EXPECT_EQ(doubles_.launcher.Opened().size() - opened, static_cast<std::size_t>(c.pagesOpened))
        << c.answer;
    EXPECT_NEAR(game_.state.VehicleSpeeds[0] - speed, c.speedGain, 1e-9) << c.answer;
  }
  ASSERT_EQ(doubles_.launcher.Opened().size(), 1u);
  // The address names the About page whatever the folder's name holds (a space, say).
  EXPECT_EQ(DecodedAddress(doubles_.launcher.Opened()[0]),
            "file://" + (folder_ / "about.html").string());
}

// No browser could be asked to open the About page: a message box says so and names the page's
// file, and the rest of the frame's keys still act.
TEST_F(InPlayTest, AFailingLauncherIsReportedAndTheGameGoesOn) {
  doubles_.launcher.SetFailing(true);
  doubles_.dialogs.QueueAnswer("linkout");
  const platform::KeyState keys = Keys({scan::kRightShift, scan::kEnd});
  keyboard_.SetScript([&](std::int64_t) { return keys; });
  ReadKeys(game_, false);
  const platform::ShownDialog& box = doubles_.dialogs.Shown().back();
  EXPECT_EQ(box.kind, "MessageBox");
  EXPECT_EQ(box.title, "Pondix");
  EXPECT_NE(box.text.find((folder_ / "about.html").string()), std::string::npos) << box.text;
  EXPECT_EQ(game_.state.CameraView, 3);  // End, read after the prompt, still acted
}

// An opener that starts and only then finds no browser is said in the same words, at a later
// frame's key read: the frame that started it never waits for its verdict.
TEST_F(InPlayTest, AnOpenerFailingLaterIsReportedAtALaterFrame) {
  doubles_.launcher.SetFailingLater("\"xdg-open\" ended with status 3");
  doubles_.dialogs.QueueAnswer("linkout");
  const platform::KeyState shift = Keys({scan::kRightShift});
  keyboard_.SetScript([&](std::int64_t) { return shift; });
  ReadKeys(game_, false);
  EXPECT_EQ(doubles_.dialogs.Shown().back().kind, "InputBox");
  keyboard_.SetScript([&](std::int64_t) { return platform::KeyState{}; });
  ReadKeys(game_, false);
  const platform::ShownDialog& box = doubles_.dialogs.Shown().back();
  EXPECT_EQ(box.kind, "MessageBox");
  EXPECT_EQ(box.title, "Pondix");
  EXPECT_NE(
      box.text.find("could not be opened in a web browser (\"xdg-open\" ended with status 3)"),
      std::string::npos)
      << box.text;
  EXPECT_NE(box.text.find((folder_ / "about.html").string()), std::string::npos) << box.text;
  const std::size_t shown = doubles_.dialogs.Shown().size();
  ReadKeys(game_, false);
  EXPECT_EQ(doubles_.dialogs.Shown().size(), shown) << "said twice";
}

}  // namespace
}  // namespace pondix_test
