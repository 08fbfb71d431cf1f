// The closing scene of a game: which text shows, how it moves, where EndFrame is left; and an
// ending that starts inside another one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/frame/loop_switch.h"
#include "game/play/death.h"
#include "game/play/frog.h"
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
  // The win scene's first frame, drawn before the game-over scene starts inside it, then the
  // inner scene's 281 frames; the outer one draws none after them.
  ASSERT_EQ(shown_.size(), 1u + 281u);
  EXPECT_EQ(shown_.front().texts, std::vector<MeshPtr>{game_.world.YouWonMesh});
  EXPECT_EQ(shown_[1].texts,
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

// The game as it stands once five apples are eaten: score 50, the score marker moved five times.
void EatFiveApples(Game& game) {
  game.state.Score = 50;
  for (int apple = 0; apple < 5; ++apple) {
    game.world.ScoreMarker->SetPosition(game.world.ScoreMarker, 0.29f, 0, 0);
  }
}

// What the player sees of the score and the frog in one frame of the win scene.
struct WinFrame {
  std::int32_t score;
  float marker;  // in the score bar's axes
  rm::Vector frog;
  std::vector<int> cels;  // which of the frog's cels it shows
};

class WinSceneTest : public EndGameTest {
 protected:
  // Lets MoveFrog eat the sixth apple and plays the win scene to the menu, recording each frame.
  // With `keepInReach` the frog is put back on the apple after every frame, so the apple stays
  // in reach for the whole scene. `behind` starts the frog that far behind the apple (toward +z),
  // for a hop step to bring it onto the apple.
  void EatSixthApple(bool keepInReach, float behind = 0) {
    doubles_.window.OnPresent([this, keepInReach] {
      const World& world = game_.world;
      frames_.push_back({game_.state.Score, world.ScoreMarker->GetPosition(world.ScoreBarFrame).x,
                         world.FrogFrame->GetPosition(nullptr), CelsShown()});
      if (keepInReach) {
        PutFrogOnApple();
      }
    });
    PutFrogOnApple(behind);
    try {
      MoveFrog(game_);
      ADD_FAILURE() << "the sixth apple did not end the game";
    } catch (const LoopSwitch& loopSwitch) {
      EXPECT_EQ(loopSwitch.target, LoopTarget::Menu);
    }
  }

  std::vector<int> CelsShown() const {
    const World& world = game_.world;
    std::vector<int> cels;
    for (const MeshPtr& visual : world.FrogFrame->GetVisuals()) {
      const auto cel = std::find(world.FrogMeshes.begin(), world.FrogMeshes.end(), visual);
      cels.push_back(static_cast<int>(cel - world.FrogMeshes.begin()));
    }
    return cels;
  }

  void PutFrogOnApple(float behind = 0) {
    const rm::Vector at = game_.world.AppleFrame->GetPosition(nullptr);
    PlaceFrog(at.x, 0.1f, at.z + behind);
  }

  std::vector<WinFrame> frames_;
};

TEST_F(WinSceneTest, TheSixthAppleScoresOnceThoughTheFrogStaysOnTheAppleThroughTheScene) {
  EatFiveApples(game_);
  const float barEnd = -0.75f + 5 * 0.29f;
  const double vehicleSpeed = game_.state.VehicleSpeeds[0];
  const float logSpeed = game_.state.LogSpeeds[0];

  EatSixthApple(true);

  ASSERT_EQ(frames_.size(), 281u);
  for (std::size_t n = 0; n < frames_.size(); ++n) {
    EXPECT_EQ(frames_[n].score, 60) << "frame " << n;
    EXPECT_NEAR(frames_[n].marker, barEnd, 1e-5) << "frame " << n;
    if (HasFailure()) break;  // one frame's account is enough
  }
  EXPECT_EQ(Plays("croak.wav"), 1);
  // No apple after the sixth speeds the world up.
  EXPECT_EQ(game_.state.VehicleSpeeds[0], vehicleSpeed);
  EXPECT_EQ(game_.state.LogSpeeds[0], logSpeed);
}

TEST_F(WinSceneTest, TheFrogSitsWhereItAteTheSixthAppleForTheWholeScene) {
  // The frog faces -z (direction 8 turns it by no more than 0.001 degrees), so a moving hop frame
  // steps it 0.17 toward -z.
  const struct {
    const char* name;
    std::int16_t hopFrame;  // 0 idle; else the frame of a hop in flight
    int cel;                // the cel it shows
    float behind;           // how far this frame's hop step carries it onto the apple
  } cases[] = {{"idle", 0, 0, 0},
               {"first moving frame of a hop", 1, 0, 0.17f},
               {"in mid-hop", 8, 2, 0.17f},
               {"about to land", 21, 0, 0}};
  for (const auto& c : cases) {
    EnterPlay();
    frames_.clear();
    EatFiveApples(game_);
    World& world = game_.world;
    world.FrogFrame->DeleteVisual(world.FrogMeshes[0]);
    world.FrogFrame->AddVisual(world.FrogMeshes[c.cel]);
    game_.state.HopFrame = c.hopFrame;
    game_.state.HopDirection = 8;
    const rm::Vector apple = world.AppleFrame->GetPosition(nullptr);

    EatSixthApple(false, c.behind);

    ASSERT_EQ(frames_.size(), 281u) << c.name;
    const rm::Vector spot = frames_.front().frog;
    // Sitting on the ground beside the apple it ate, on the far bank.
    EXPECT_EQ(spot.y, 0.2f) << c.name;
    EXPECT_LT(std::abs(spot.x - apple.x), 1.5f) << c.name;
    EXPECT_LT(std::abs(spot.z - apple.z), 1.5f) << c.name;
    for (std::size_t n = 0; n < frames_.size(); ++n) {
      EXPECT_EQ(frames_[n].frog, spot) << c.name << " frame " << n;
      EXPECT_EQ(frames_[n].cels, std::vector<int>{0}) << c.name << " frame " << n;
      EXPECT_EQ(frames_[n].score, 60) << c.name << " frame " << n;
      if (HasFailure()) break;  // one frame's account is enough
    }
  }
}

}  // namespace
}  // namespace pondix_test
