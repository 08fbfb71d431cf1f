#include "game/play/death.h"

#include <cmath>
#include <exception>
#include <filesystem>

#include "game/frame/frame_steps.h"
#include "game/frame/render_frame.h"
#include "game/frame/sound_bank.h"
#include "game/frame/wait_frame.h"
#include "game/frame/window_events.h"
#include "game/play/bee_and_fly.h"
#include "game/play/frog.h"
#include "game/play/overlaps.h"
#include "game/play/river.h"
#include "game/play/traffic.h"
#include "game/scene/camera.h"
#include "game/shell/read_keys.h"

namespace pondix {

namespace {

constexpr float kRespawnX = 4.5f;
constexpr float kRespawnY = 0.2f;
constexpr float kStartLineZ = 21.6f;
constexpr float kRiverBankZ = -33.4f;
constexpr float kSquashBand = 15;  // the squash plays only for -15 < z < 15
constexpr int kSquashFrames = 51;
constexpr int kEndFrames = 281;
// More frames than the fish needs to cross the river from anywhere: a drowned frog is never
// kept waiting longer than this.
constexpr int kLongestSink = 600;
// A short shake of the player's controllers at every death.
constexpr int32_t kDeathRumbleMs = 200;

// Raises a sequence flag (Sinking, Squashing) for as long as the sequence runs. A sequence
// abandoned by a failure or a loop switch lowers the flag too, so no later frame sees a sequence
// that is no longer running.
class SequenceFlag {
 public:
  explicit SequenceFlag(Boolean& flag) : flag_(flag) { flag_ = kTrue; }
  ~SequenceFlag() { flag_ = kFalse; }
  SequenceFlag(const SequenceFlag&) = delete;
  SequenceFlag& operator=(const SequenceFlag&) = delete;

 private:
  Boolean& flag_;
};

// Gives SquashMesh its frog shape back for the next squash: "frog.x" in the program directory,
// brought to the frog's size. The copy read at start-up is that very content, so it is taken
// without asking the mesh reader again, which would hold up this frame; only when start-up could
// not read the file is it read here.
void ReloadSquashMesh(Game& game) {
  const TimedStep step(game, "ReloadSquashMesh");
  World& world = game.world;
  std::filesystem::current_path(game.platform.data_directory);
  if (world.SquashShape != nullptr) {
    world.SquashMesh->CopyFrom(*world.SquashShape);
    return;
  }
  world.SquashMesh->LoadFromFile("frog.x");
  world.SquashMesh->ScaleMesh(0.03f, 0.03f, 0.03f);
}

// While the squash runs the frog shows SquashMesh. A squash abandoned halfway ends as a finished
// one does: the frog shows its rest cel again and SquashMesh gets its shape back, so the next
// squash does not start half flat.
class SquashVisual {
 public:
  explicit SquashVisual(Game& game) : game_(game), exceptions_(std::uncaught_exceptions()) {}
  ~SquashVisual() {
    if (std::uncaught_exceptions() > exceptions_) {
      World& world = game_.world;
      try {
        world.FrogFrame->DeleteVisual(world.SquashMesh);
        world.FrogFrame->AddVisual(world.FrogMeshes[0]);
      } catch (const std::exception&) {
        // The sequence is already failing; its failure is the one that travels on.
      }
      try {
        ReloadSquashMesh(game_);
      } catch (const std::exception&) {
        // As above.
      }
    }
  }
  SquashVisual(const SquashVisual&) = delete;
  SquashVisual& operator=(const SquashVisual&) = delete;

 private:
  Game& game_;
  int exceptions_;
};

// The end text hangs on EndFrame only while its scene plays. A scene abandoned halfway (by a
// failure, or by a second ending that started inside it and went on to the menu) takes its text
// away and puts EndFrame back, so no end text is left standing in front of the camera.
class EndText {
 public:
  EndText(World& world, const MeshPtr& text) : world_(world), text_(text) {
    world_.EndFrame->AddVisual(text_);
  }
  ~EndText() {
    if (shown_) {
      try {
        Remove();
      } catch (const std::exception&) {
        // The scene is already failing; its failure is the one that travels on.
      }
    }
  }
  EndText(const EndText&) = delete;
  EndText& operator=(const EndText&) = delete;

  void Remove() {
    shown_ = false;
    world_.EndFrame->DeleteVisual(text_);
    // Back to (0, 0, 6) in front of its parent, the camera, where the world's construction put
    // it. Not relative to CameraGoal: when a second ending ran inside this one, it has moved
    // CameraGoal to the menu's place by the time this scene cleans up.
    world_.EndFrame->SetPosition(nullptr, 0, 0, 6);
  }

 private:
  World& world_;
  MeshPtr text_;
  bool shown_ = true;
};

// The fish has reached the sunk frog when its probe is within 1.0 of the frog in x and z. The
// probe alone can miss for good: a fish swimming to and fro across a frog on whole-number
// coordinates may never have its probe in reach. So the fish has also reached the frog once it
// is within one swim step of it in x and z, as near as it can come before it swings across.
// (A frog sunk where the fish cannot come, beyond its band z -61..-36, waits for kLongestSink.)
bool FishReached(const Game& game) {
  const rm::Frame& frog = *game.world.FrogFrame;
  if (Overlaps(frog, ProbeOf(game.state.FishPos), 0.5, 0.5)) {
    return true;
  }
  const rm::Vector at = frog.GetPosition(nullptr);
  const rm::Vector fish = game.state.FishPos;
  return std::abs(fish.x - at.x) < kSinkingFishStep && std::abs(fish.z - at.z) < kSinkingFishStep;
}

void Sink(Game& game) {
  const TimedStep step(game, "Sink");
  World& world = game.world;
  ShowPendingFrame(game);
  world.FrogFrame->SetPosition(world.FrogFrame, 0, -0.7f, 0);
  {
    SequenceFlag sinking(game.state.Sinking);
    for (int frame = 1;; ++frame) {
      DoEvents(game);
      WaitFrame(game);
      CheckFish(game);
      UpdateCamera(game);
      MoveTraffic(game);
      MoveLogs(game);
      MoveBee(game);
      RenderFrame(game);
      if (FishReached(game) || frame >= kLongestSink) {
        break;
      }
    }
  }
  world.FrogFrame->SetPosition(nullptr, kRespawnX, kRespawnY, kRiverBankZ);
}

void Squash(Game& game) {
  const TimedStep step(game, "Squash");
  World& world = game.world;
  ShowPendingFrame(game);
  {
    SequenceFlag squashing(game.state.Squashing);
    SquashVisual visual(game);
    world.FrogFrame->DeleteVisual(world.FrogFrame->GetVisual(0));
    world.FrogFrame->AddVisual(world.SquashMesh);
    PlaySound(game, game.sounds.SplatSound, false, false);
    for (int n = 0; n < kSquashFrames; ++n) {
      DoEvents(game);
      WaitFrame(game);
      CheckFish(game);
      UpdateCamera(game);
      MoveTraffic(game);
      MoveLogs(game);
      MoveBee(game);
      world.SquashMesh->ScaleMesh(1.005f, 0.9f, 1.005f);
      RenderFrame(game);
    }
  }
  ReloadSquashMesh(game);
  world.FrogFrame->DeleteVisual(world.SquashMesh);
  world.FrogFrame->AddVisual(world.FrogMeshes[0]);
  world.FrogFrame->SetPosition(nullptr, kRespawnX, kRespawnY, kStartLineZ);
}

}  // namespace

void KillFrog(Game& game, bool drowned) {
  const TimedStep step(game, "KillFrog");
  World& world = game.world;
  GameState& state = game.state;
  game.platform.rumble.Shake(kDeathRumbleMs);

  if (drowned) {
    Sink(game);
  } else if (state.FrogPos.z > -kSquashBand && state.FrogPos.z < kSquashBand) {
    Squash(game);
  } else {
    world.FrogFrame->SetPosition(nullptr, kRespawnX, kRespawnY, kStartLineZ);
  }

  state.FrogPos = world.FrogFrame->GetPosition(nullptr);
  state.FrogPos.y = 0.1f;
  state.HopFrame = 0;
  state.RiddenLog = kNoLog;
  PlaySound(game, game.sounds.CroakSound, false, false);
  state.Energy -= 10;
  world.EnergyMarker->SetPosition(world.EnergyMarker, -0.16f, 0, 0);
  if (state.Energy <= 0) {
    EndGame(game, true);
  }
}

void EndGame(Game& game, bool gameOver) {
  const TimedStep step(game, "EndGame");
  World& world = game.world;
  ShowPendingFrame(game);
  EndText text(world, gameOver ? world.GameOverMesh : world.YouWonMesh);
  for (int n = 0; n < kEndFrames; ++n) {
    DoEvents(game);
    WaitFrame(game);
    MoveTraffic(game);
    UpdateCamera(game);
    MoveFrog(game);
    MoveBee(game);
    MoveFly(game);
    if (n < 100) {
      world.EndFrame->SetPosition(world.EndFrame, 0, 0, -0.04f);
    }
    if (n > 240) {
      world.EndFrame->SetPosition(world.EndFrame, 0, -0.06f, 0.1f);
    }
    RenderFrame(game);
  }
  text.Remove();
  // The one call from the rules up into the shell, and a cycle by nature: the ending leaves
  // through the keyboard's commands, which are also what starts play.
  ReadKeys(game, true);
}

}  // namespace pondix
