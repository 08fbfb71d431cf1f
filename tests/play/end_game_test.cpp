// The closing scene of a game: which text shows, how it moves, where EndFrame is left; and an
// ending that starts inside another one.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/frame/loop_switch.h"
#include "game/play/death.h"
#include "tests/play/play_fixture.h"

namespace pondix_test {
namespace {

using namespace pondix;

// EndFrame as a frame shows it: its texts and its place in front of the camera.
struct EndFrameShown {
  std::vector<MeshPtr> texts;
  rm::Vector place;
};

class EndGameTest : public InPlayTest {
 protected:
  void SetUp() override {
    InPlayTest::SetUp();
    doubles_.window.OnPresent([this] { shown_.push_back(EndFrameNow()); });
  }
  void TearDown() override { doubles_.window.OnPresent(nullptr); }

  EndFrameShown EndFrameNow() const {
    const World& world = game_.world;
    return {world.EndFrame->GetVisuals(), world.EndFrame->GetPosition(world.Camera)};
  }

  // Plays an ending to its end; true when it went on to the menu.
  bool PlayEnding(bool gameOver) {
    try {
      EndGame(game_, gameOver);
    } catch (const LoopSwitch& loopSwitch) {
      return loopSwitch.target == LoopTarget::Menu;
    }
    return false;
  }

  std::vector<EndFrameShown> shown_;
};

void ExpectPlace(const rm::Vector& place, const rm::Vector& expected, const std::string& what) {
  EXPECT_NEAR(place.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(place.y, expected.y, 1e-3) << what;
  EXPECT_NEAR(place.z, expected.z, 1e-3) << what;
}

TEST_F(EndGameTest, TheTextComesCloseStandsAndFallsAwayThenEndFrameIsBackInFrontOfTheCamera) {
  // Where the text stands in front of the camera after the move of frame n.
  const struct {
    int frame;
    rm::Vector place;
  } path[] = {
      {0, {0, 0, 5.96f}},       {49, {0, 0, 4}},      {99, {0, 0, 2}},
      {100, {0, 0, 2}},         {170, {0, 0, 2}},     {240, {0, 0, 2}},
      {241, {0, -0.06f, 2.1f}}, {260, {0, -1.2f, 4}}, {280, {0, -2.4f, 6}},
  };
  for (const bool gameOver : {false, true}) {
    EnterPlay();
    shown_.clear();
    const MeshPtr text = gameOver ? game_.world.GameOverMesh : game_.world.YouWonMesh;
    EXPECT_TRUE(PlayEnding(gameOver)) << gameOver;

    ASSERT_EQ(shown_.size(), 281u) << gameOver;
    for (std::size_t n = 0; n < shown_.size(); ++n) {
      EXPECT_EQ(shown_[n].texts, std::vector<MeshPtr>{text}) << gameOver << " frame " << n;
    }
    for (const auto& step : path) {
      ExpectPlace(shown_[step.frame].place, step.place,
                  (gameOver ? "game over, frame " : "won, frame ") + std::to_string(step.frame));
    }
    const EndFrameShown after = EndFrameNow();
    EXPECT_TRUE(after.texts.empty()) << gameOver;
    ExpectPlace(after.place, {0, 0, 6}, gameOver ? "game over, after" : "won, after");
  }
}

TEST_F(EndGameTest, AnEndingInsideTheWinSceneLeavesTheNextEndingInView) {
  // The last apple wins with 10 energy left; in the win scene's first frame the bee stings the
  // frog past the road, which spends the energy: the game-over scene plays inside the win scene
  // and goes on to the menu from there.
  game_.state.Energy = 10;
  PlaceFrog(5, 0.1f, -20);
  game_.world.BeeFrame->SetPosition(nullptr, 5.24f, 0.5f, -20);
  EXPECT_TRUE(PlayEnding(false));
  EXPECT_EQ(game_.state.Energy, 0);
  EXPECT_EQ(game_.state.GameMode, kModeMenu);
  ASSERT_EQ(shown_.size(), 281u);  // the inner scene; the outer one never drew a frame
  EXPECT_EQ(shown_.front().texts,
            (std::vector<MeshPtr>{game_.world.YouWonMesh, game_.world.GameOverMesh}));

  const EndFrameShown after = EndFrameNow();
  EXPECT_TRUE(after.texts.empty());
  ExpectPlace(after.place, {0, 0, 6}, "after both endings");

  // The next game's ending shows its text in front of the camera again.
  EnterPlay();
  shown_.clear();
  EXPECT_TRUE(PlayEnding(false));
  ASSERT_EQ(shown_.size(), 281u);
  EXPECT_EQ(shown_[0].texts, std::vector<MeshPtr>{game_.world.YouWonMesh});
  ExpectPlace(shown_[0].place, {0, 0, 5.96f}, "next ending, first frame");
  ExpectPlace(shown_[150].place, {0, 0, 2}, "next ending, standing");
}

}  // namespace
}  // namespace pondix_test
