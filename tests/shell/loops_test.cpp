#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "game/frame/loop_switch.h"
#include "game/frame/sound_bank.h"
#include "game/play/single_text.h"
#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/headless_renderer.h"
#include "game/shell/init_game.h"
#include "game/shell/main_loops.h"
#include "shell_fixture.h"

namespace pondix::testing {
namespace {

using platform::SoundCall;

// Starts the game (start-up behind the loading screen) and enters one loop directly.
class LoopTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    game_ = std::make_unique<Game>(Doubles().Services());
  }

  Game& game() { return *game_; }

  void StartUp(int16_t frame_delay = 18, bool music = true) {
    game().settings = {0, 640, 480, music ? int16_t{-1} : int16_t{0}, -1, 0, frame_delay};
    InitGame(game());
  }

  // Enters the loop and switches between the loops as the game asks until the program ends (or
  // the clock runs out): the exit code, -1 then. The game is unloaded afterwards.
  int Run(LoopTarget target) {
    for (;;) {
      try {
        if (target == LoopTarget::Menu) {
          MenuLoop(game());
        } else {
          GameLoop(game());
        }
      } catch (const LoopSwitch& loop_switch) {
        target = loop_switch.target;
      } catch (const ProgramEnd& end) {
        return end.exit_code;
      } catch (const platform::ClockExhausted&) {
        return -1;
      }
    }
  }

  std::vector<SoundCall> CallsFor(const std::string& file) const {
    std::vector<SoundCall> calls;
    for (const SoundCall& call : const_cast<LoopTest*>(this)->Doubles().sound.Calls()) {
      if (call.file == file) calls.push_back(call);
    }
    return calls;
  }

  std::unique_ptr<Game> game_;
};

TEST_F(LoopTest, MenuEntryResumesTheMusicAndRestartsTheAmbientLoops) {
  using Prepare = std::function<void(Game&, platform::ScriptedClock&)>;
  struct Case {
    const char* what;
    bool music_on;
    Prepare prepare;
    std::vector<SoundCall> music_calls;
  };
  const std::vector<SoundCall> loop{{"menuhigh.wav", "Play", 1}};
  const Case cases[] = {
      {"never played", true, [](Game&, platform::ScriptedClock&) {}, loop},
      {"looping already", true,
       [](Game& g, platform::ScriptedClock& clock) {
         PlaySound(g, g.sounds.MenuMusic, false, true);
         clock.Advance(700);
       },
       loop},
      {"stopped by the cheat code", true,
       [](Game& g, platform::ScriptedClock& clock) {
         PlaySound(g, g.sounds.MenuMusic, false, true);
         clock.Advance(900);
         g.sounds.MenuMusic->Stop();
       },
       loop},
      {"playing once",
       true,
       [](Game& g, platform::ScriptedClock&) { g.sounds.MenuMusic->Play(0); },
       {}},
      {"music off", false, [](Game&, platform::ScriptedClock&) {}, {}},
  };
  for (const Case& c : cases) {
    Reset();
    StartUp(18, c.music_on);
    c.prepare(game(), Doubles().clock);
    const int32_t position = Doubles().sound.Buffer("menuhigh.wav")->GetCurrentPosition();
    Doubles().sound.ClearCalls();
    Doubles().window.CloseAfterPresents(1);
    EXPECT_EQ(Run(LoopTarget::Menu), 0) << c.what;
    EXPECT_EQ(CallsFor("menuhigh.wav"), c.music_calls) << c.what;
    // Never rewound: it goes on, or resumes, from where it was.
    EXPECT_GE(Doubles().sound.Buffer("menuhigh.wav")->GetCurrentPosition(), position) << c.what;
    for (const char* ambient : {"ambient.wav", "ambient2.wav"}) {
      EXPECT_EQ(CallsFor(ambient), (std::vector<SoundCall>{{ambient, "Stop", 0},
                                                           {ambient, "SetCurrentPosition", 0},
                                                           {ambient, "Play", 1}}))
          << c.what << " " << ambient;
    }
  }
}

TEST_F(LoopTest, EachLoopSetsItsEntryStateBeforeItsFirstFrame) {
  struct Seen {
    int16_t mode, camera_view, hop_frame, frame_wait;
  };
  for (LoopTarget target : {LoopTarget::Menu, LoopTarget::Game}) {
    Reset();
    StartUp(7);
    game().state.CameraView = 4;
    game().state.HopFrame = 0;
    std::vector<Seen> seen;
    Doubles().keyboard.OnRead([&] {
      const GameState& s = game().state;
      seen.push_back({s.GameMode, s.CameraView, s.HopFrame, game().shell.FrameWait});
    });
    Doubles().window.CloseAfterPresents(1);
    EXPECT_EQ(Run(target), 0);
    ASSERT_EQ(seen.size(), 1u);
    const bool menu = target == LoopTarget::Menu;
    EXPECT_EQ(seen[0].mode, menu ? 2 : 1);
    EXPECT_EQ(seen[0].camera_view, menu ? 4 : 2);
    EXPECT_EQ(seen[0].hop_frame, 19);
    EXPECT_EQ(seen[0].frame_wait, 7);
  }
}

TEST_F(LoopTest, PlayCaptionShowsTheFrogsZAndTheMenuKeepsIt) {
  StartUp();
  game().world.FrogFrame->SetPosition(nullptr, 4.5f, 0.1f, 21.6f);
  game().state.FrogPos = game().world.FrogFrame->GetPosition(nullptr);
  int reads = 0;
  Doubles().keyboard.OnRead([&] {
    // Escape in the fourth frame of play: back to the menu for three frames.
    if (++reads == 4) Doubles().keyboard.Queue(platform::KeysHeld({platform::scan::kEscape}));
    if (reads == 7) Doubles().window.CloseAtEvents(1);
  });
  EXPECT_EQ(Run(LoopTarget::Game), 0);
  EXPECT_EQ(game().state.GameMode, 2);
  EXPECT_EQ(Doubles().window.Captions(), (std::vector<std::string>{"21.6", "21.6", "21.6"}));
  EXPECT_EQ(Doubles().window.GetCaption(), "21.6");
}

TEST_F(LoopTest, FramesFollowTheFrameDelay) {
  StartUp(18);
  std::vector<int32_t> ticks;
  Doubles().keyboard.OnRead([&] { ticks.push_back(Doubles().clock.Now()); });
  Doubles().window.CloseAfterPresents(20);
  EXPECT_EQ(Run(LoopTarget::Menu), 0);
  ASSERT_EQ(ticks.size(), 20u);
  // The work of a frame takes no time on the scripted clock: 19 ms a frame.
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 19) << i;
}

// A drawn frame is shown half the frame wait after its wait ended, evenly whatever the drawing
// took; a replay being timed (no frame waits) shows each frame at once.
TEST_F(LoopTest, FramesAreShownHalfTheFrameWaitAfterTheirWaitEnds) {
  struct Case {
    int16_t frame_delay;
    bool no_frame_wait;
    int32_t shown_after;  // ms after the frame's wait ended
    int32_t apart;        // ms between two frames shown
  };
  for (const Case& c : {Case{18, false, 9, 19}, Case{11, false, 5, 12}, Case{18, true, 0, 0}}) {
    Reset();
    StartUp(c.frame_delay);
    game().shell.NoFrameWait = c.no_frame_wait;
    std::vector<int32_t> waits_ended, shown;
    // The menu reads the keys right after its wait, on a clock where work takes no time.
    Doubles().keyboard.OnRead([&] { waits_ended.push_back(Doubles().clock.Now()); });
    Doubles().window.OnPresent([&] { shown.push_back(Doubles().clock.Now()); });
    Doubles().window.CloseAfterPresents(10);
    EXPECT_EQ(Run(LoopTarget::Menu), 0);
    Doubles().window.OnPresent(nullptr);
    ASSERT_EQ(shown.size(), 10u) << c.frame_delay;
    ASSERT_EQ(waits_ended.size(), 10u) << c.frame_delay;
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i] - waits_ended[i], c.shown_after) << c.frame_delay << " frame " << i;
      if (i > 0) {
        EXPECT_EQ(shown[i] - shown[i - 1], c.apart) << c.frame_delay << " frame " << i;
      }
    }
  }
}

// Makes headless devices that show their frames at times of their own, as the browser's does.
class OwnTimesDevices : public platform::DeviceFactory {
 public:
  explicit OwnTimesDevices(platform::Window& window) : window_(window) {}
  std::shared_ptr<rm::Device> CreateDevice(rm::Direct3DRM&, int32_t width,
                                           int32_t height) override {
    return std::make_shared<rm::Device>(std::make_unique<Renderer>(window_), width, height);
  }

 private:
  class Renderer : public rm::HeadlessRenderer {
   public:
    explicit Renderer(platform::Window& window) : window_(window) {}
    bool ShowsOnItsOwnFrames() const override { return true; }
    void Present() override { window_.Present(); }

   private:
    platform::Window& window_;
  };
  platform::Window& window_;
};

class OwnTimesLoopTest : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    devices_ = std::make_unique<OwnTimesDevices>(Doubles().window);
    const platform::Platform& d = Doubles().Services();
    services_ = std::make_unique<platform::Platform>(
        platform::Platform{d.clock, d.keyboard, d.sound, d.dialogs, d.window, *devices_, d.launcher,
                           d.random, d.rumble, d.data_directory, d.settings_file, d.mesh_reader});
    game_ = std::make_unique<Game>(*services_);
  }
  void TearDown() override {
    game_.reset();
    LoopTest::TearDown();
  }
  std::unique_ptr<OwnTimesDevices> devices_;
  std::unique_ptr<platform::Platform> services_;
};

// A device that shows frames at its own times is given each frame as soon as it is drawn: a hold
// there would only make it later.
TEST_F(OwnTimesLoopTest, FramesAreNotHeldForADeviceShowingThemAtItsOwnTimes) {
  StartUp(18);
  std::vector<int32_t> waits_ended, shown;
  Doubles().keyboard.OnRead([&] { waits_ended.push_back(Doubles().clock.Now()); });
  Doubles().window.OnPresent([&] { shown.push_back(Doubles().clock.Now()); });
  Doubles().window.CloseAfterPresents(5);
  EXPECT_EQ(Run(LoopTarget::Menu), 0);
  Doubles().window.OnPresent(nullptr);
  ASSERT_EQ(shown.size(), 5u);
  ASSERT_EQ(waits_ended.size(), 5u);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i], waits_ended[i]) << "frame " << i << " was held";
  }
}

TEST_F(LoopTest, FailingEntryStatementSkipsOnlyItself) {
  StartUp(11);
  Doubles().sound.Buffer("ambient.wav")->SetFailing(true);
  Doubles().sound.ClearCalls();
  game().state.HopFrame = 0;
  Doubles().window.CloseAfterPresents(2);
  EXPECT_EQ(Run(LoopTarget::Menu), 0);
  EXPECT_EQ(CallsFor("ambient2.wav").size(), 3u);
  EXPECT_EQ(game().shell.FrameWait, 11);
  EXPECT_EQ(game().state.HopFrame, 19);
  EXPECT_EQ(Doubles().window.Presents(), 2);
}

TEST_F(LoopTest, FailingKeyboardLeavesTheFramesRunning) {
  for (LoopTarget target : {LoopTarget::Menu, LoopTarget::Game}) {
    Reset();
    StartUp();
    Doubles().keyboard.SetFailing(true);
    Doubles().window.CloseAfterPresents(4);
    EXPECT_EQ(Run(target), 0);
    EXPECT_EQ(Doubles().window.Presents(), 4);
  }
}

TEST_F(LoopTest, FailingRenderFrameLeavesTheGameRunning) {
  StartUp();
  auto viewport = game().shell.Viewport;
  game().shell.Viewport.reset();  // as if the display were gone
  std::vector<rm::Vector> car_places;
  std::vector<int64_t> presents;
  Doubles().keyboard.OnRead([&] {
    car_places.push_back(game().world.VehicleFrames[0]->GetPosition(nullptr));
    presents.push_back(Doubles().window.Presents());
    if (presents.size() == 5) game().shell.Viewport = viewport;  // the display is back
    if (presents.size() == 8) Doubles().window.CloseAtEvents(1);
  });
  EXPECT_EQ(Run(LoopTarget::Menu), 0);
  ASSERT_EQ(presents.size(), 8u);
  EXPECT_EQ(presents[4], 0);                    // nothing drawn while RenderFrame failed...
  EXPECT_EQ(Doubles().window.Presents(), 4);    // ...then every frame again
  EXPECT_NE(car_places[0].x, car_places[4].x);  // and the world moved on all along
}

// Enter in the menu starts play, Escape in play returns to the menu: every frame switches loop.
TEST_F(LoopTest, HundredThousandSwitchesKeepTheStackFlat) {
  constexpr int kSwitches = 100000;
  WriteSettings(SettingsFile(false, 640, 480, false, true, false, -1));
  Game game(Doubles().Services());
  std::map<int16_t, std::set<const void*>> frames_by_mode;
  int reads = 0;
  Doubles().keyboard.OnRead([&] {
    frames_by_mode[game.state.GameMode].insert(__builtin_frame_address(0));
    const int key = game.state.GameMode == 2 ? platform::scan::kReturn : platform::scan::kEscape;
    Doubles().keyboard.Queue(platform::KeysHeld({key}));
    if (++reads == kSwitches + 1) Doubles().window.CloseAtEvents(1);
  });
  EXPECT_EQ(RunLoad(game), 0);
  EXPECT_EQ(reads, kSwitches + 1);
  ASSERT_EQ(frames_by_mode.size(), 2u);
  EXPECT_EQ(frames_by_mode[1].size(), 1u);
  EXPECT_EQ(frames_by_mode[2].size(), 1u);
}

}  // namespace
}  // namespace pondix::testing
