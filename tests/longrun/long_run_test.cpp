// Simulated play at full speed through the platform doubles: the real start-up, loops, rules and
// scene, driven by a restless player for two minutes of game time (PONDIX_LONGRUN_MINUTES sets
// another length; 30 is the full run). Every frame the game state must keep its invariants, and
// after the warm-up, which lasts until a game has ended (the deepest nesting of frame loops),
// neither the heap nor the stack may grow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame_watch.h"
#include "game/doubles/scripted_devices.h"
#include "game/frame/loop_switch.h"
#include "game/game.h"
#include "game/shell/frm_game.h"
#include "player_bot.h"
#include "quiet_services.h"

namespace {

namespace fs = std::filesystem;

int Minutes() {
  const char* text = std::getenv("PONDIX_LONGRUN_MINUTES");
  const int minutes = text != nullptr ? std::atoi(text) : 2;
  return minutes > 0 ? minutes : 2;
}

// A settings file with the music on and the usual frame delay, in a folder of its own.
class LongRun : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("pondix-longrun-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "pondix.cfg", std::ios::binary)
        << "FALSE\r\n640\r\n480\r\nTRUE\r\nTRUE\r\nFALSE\r\n18\r\n";
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_dir_);
    fs::remove_all(dir_);
  }

  fs::path old_dir_;
  fs::path dir_;
};

// Runs the program from its window's load to its unload; returns the exit code.
int RunUntilUnload(pondix::Game& game) {
  try {
    pondix::frmGame_Load(game);
  } catch (const pondix::ProgramEnd& end) {
    return end.exit_code;
  }
  return -1;
}

TEST_F(LongRun, PlayKeepsStateHeapAndStackFlat) {
  const int64_t run_ms = Minutes() * 60'000LL;
  const int32_t warm_up_ms = static_cast<int32_t>(std::min<int64_t>(run_ms / 4, 120'000));

  const char stack_base = 0;
  longrun::SimulatedClock clock;
  longrun::PlayerBot player(20260415);
  longrun::SilentSound sound(clock);
  longrun::CheatDialogs dialogs({"tallmoor", "hushpad", "linkout", "zipcart", "nonsense", ""});
  longrun::WatchedWindow window([&clock] { return clock.Now(); }, &stack_base, warm_up_ms);
  platform::ScriptedDeviceFactory devices(window);
  longrun::CountingLauncher launcher;
  longrun::SeededRandom random;
  longrun::CountingRumble rumble;
  platform::Platform services{clock,
                              player,
                              sound,
                              dialogs,
                              window,
                              devices,
                              launcher,
                              random,
                              rumble,
                              PONDIX_BIN_DIR,
                              dir_ / "pondix.cfg",
                              PONDIX_MESH_READER};
  pondix::Game game(services);
  player.Attach(game.state);
  window.Attach(game.state);

  int64_t deaths = 0;
  int64_t endings = 0;
  int32_t last_energy = game.state.Energy;
  bool last_playing = false;
  int64_t finish_at = run_ms;
  window.OnCheck([&](int64_t passed) {
    const pondix::GameState& s = game.state;
    if (s.Energy < last_energy) ++deaths;
    // A game ends in the menu with its energy spent or its score complete.
    if (last_playing && s.GameMode == pondix::kModeMenu && (s.Energy <= 0 || s.Score >= 60)) {
      ++endings;
    }
    last_energy = s.Energy;
    last_playing = s.GameMode == pondix::kModePlaying;
    if (!window.WarmedUp()) {
      // A run too short to see its first ending after the warm-up goes on a minute past it.
      if (endings > 0) window.EndWarmUp();
      finish_at = std::max<int64_t>(run_ms, passed + 60'000);
      return;
    }
    // The last fifth of the run answers the prompt with the debug caption and the fast traffic.
    if (passed > finish_at * 4 / 5) {
      dialogs.SetAnswers({"quillrank", "tallmoor", "zipcart"});
    }
    if (passed > finish_at) player.Finish();
  });

  EXPECT_EQ(RunUntilUnload(game), 0) << "the run did not end by the menu's Quit";

  const longrun::WatchReport& report = window.Report();
  const longrun::PlayCounts& counts = player.Counts();
  std::cout << "game time " << clock.Now() / 1000 << " s, " << report.checks << " checks, "
            << counts.games << " games, " << counts.hops << " hops, " << deaths << " deaths, "
            << endings << " endings, " << counts.escapes << " escapes, " << counts.menu_slides
            << " menu slides, " << dialogs.Prompts() << " cheat prompts, " << launcher.Opened()
            << " web pages\n"
            << "heap after warm-up " << report.heap_after_warm_up << " B, peak "
            << report.heap_peak_after_warm_up << " B, at end " << report.heap_at_end
            << " B; deepest stack " << report.deepest_in_warm_up << " B in warm-up, "
            << report.deepest_after_warm_up << " B after; shallowest "
            << report.shallowest_in_warm_up << " B in warm-up, " << report.shallowest_after_warm_up
            << " B after\n";

  EXPECT_EQ(report.broken, 0) << report.first_broken;
  // The run covered what it is meant to.
  EXPECT_GE(clock.Now(), run_ms);
  EXPECT_GT(counts.games, 1);
  EXPECT_GT(deaths, 0);
  EXPECT_GT(counts.escapes, 0);
  EXPECT_GT(counts.menu_slides, 0);
  EXPECT_GT(dialogs.Prompts(), 0);
  EXPECT_GT(endings, 0);
  EXPECT_TRUE(window.WarmedUp()) << "no game ended, so the run never left its warm-up";

  // Flat: what the heap holds after the warm-up does not grow (a few pages of slack for
  // allocator bookkeeping), and no switch between the loops leaves stack behind.
  constexpr std::size_t kHeapSlack = 16 * 1024;
  EXPECT_LE(report.heap_at_end, report.heap_after_warm_up + kHeapSlack);
  EXPECT_LE(report.heap_peak_after_warm_up, report.heap_after_warm_up + 4 * kHeapSlack);
  EXPECT_LE(report.shallowest_after_warm_up, report.shallowest_in_warm_up);
  // A kind of death the warm-up did not see may nest its frame loop a little deeper; a stack
  // that grew with the switches would pass this within a few of them.
  constexpr std::ptrdiff_t kStackSlack = 1024;
  EXPECT_LE(report.deepest_after_warm_up, report.deepest_in_warm_up + kStackSlack);
}

}  // namespace
