/*
 * Checks how PlaySound and GetStatus treat sound buffers: restarting, carrying on, resuming after
 * a stop, and an empty buffer. The sounds are loaded by InitSound alone, without the rest of
 * start-up, and the tests then compare the double's recorded calls, play positions and status
 * while the scripted clock moves on.
 */
#include "game/frame/sound_bank.h"

#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace pondix::testing {
namespace {

using platform::SoundCall;

class SoundBankTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The base set-up moved to an empty temp folder, and no start-up runs here to change to the
    // program folder, where the sound files are.
    std::filesystem::current_path(PONDIX_BIN_DIR);
    game_ptr_ = std::make_unique<Game>(Doubles().Services());
    InitSound(game());
    // Forgets the calls made while loading, so a test sees just its own.
    Doubles().sound.ClearCalls();
  }

  Game& game() { return *game_ptr_; }

  std::unique_ptr<Game> game_ptr_;
};

TEST_F(SoundBankTest, RestartStopsRewindsThenPlays) {
  PlaySound(game(), game().sounds.HonkSounds[0], true, false);
  PlaySound(game(), game().sounds.AmbientSounds[1], true, true);
  // The last number of a Play call is the loop flag: 0 for the honk, 1 for the ambient sound.
  EXPECT_EQ(Doubles().sound.Calls(),
            (std::vector<SoundCall>{{"honk1.wav", "Stop", 0},
                                    {"honk1.wav", "SetCurrentPosition", 0},
                                    {"honk1.wav", "Play", 0},
                                    {"ambient2.wav", "Stop", 0},
                                    {"ambient2.wav", "SetCurrentPosition", 0},
                                    {"ambient2.wav", "Play", 1}}));
}

TEST_F(SoundBankTest, WithoutRestartASoundingBufferGoesOnOnce) {
  auto* jump = Doubles().sound.Buffer("jump.wav");
  PlaySound(game(), game().sounds.JumpSound, false, false);
  Doubles().clock.Advance(50);
  const int32_t position = jump->GetCurrentPosition();
  // The position must have left 0, or the comparison below would also pass after a rewind.
  ASSERT_GT(position, 0);
  PlaySound(game(), game().sounds.JumpSound, false, false);
  EXPECT_EQ(jump->GetCurrentPosition(), position);
  EXPECT_EQ(jump->GetStatus(), platform::kStatusPlaying);
}

TEST_F(SoundBankTest, WithRestartASoundingBufferStartsOver) {
  auto* honk = Doubles().sound.Buffer("honk2.wav");
  PlaySound(game(), game().sounds.HonkSounds[1], true, false);
  Doubles().clock.Advance(60);
  ASSERT_GT(honk->GetCurrentPosition(), 0);
  PlaySound(game(), game().sounds.HonkSounds[1], true, false);
  EXPECT_EQ(honk->GetCurrentPosition(), 0);
  EXPECT_EQ(honk->GetStatus(), platform::kStatusPlaying);
}

TEST_F(SoundBankTest, StoppedMusicResumesWhereItStopped) {
  auto* music = Doubles().sound.Buffer("menuhigh.wav");
  PlaySound(game(), game().sounds.MenuMusic, false, true);
  Doubles().clock.Advance(1500);
  game().sounds.MenuMusic->Stop();
  const int32_t stopped_at = music->GetCurrentPosition();
  // Time passes while the music is stopped; the position must not move with it.
  Doubles().clock.Advance(3000);
  PlaySound(game(), game().sounds.MenuMusic, false, true);
  EXPECT_EQ(music->GetCurrentPosition(), stopped_at);
  // DirectSound status bits: playing (1) plus looping (4).
  EXPECT_EQ(GetStatus(game().sounds.MenuMusic), 5);
}

TEST_F(SoundBankTest, EmptyBufferDoesNothing) {
  const SoundBufferPtr none;
  // Restart and loop are both asked for, so a missing check for the empty buffer would show in the
  // stop, the rewind or the play.
  PlaySound(game(), none, true, true);
  EXPECT_EQ(GetStatus(none), 0);
  EXPECT_TRUE(Doubles().sound.Calls().empty());
}

}  // namespace
}  // namespace pondix::testing
