#include "game/scene/load_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iterator>
#include <span>
#include <string>

#include "game/frame/window_events.h"
#include "game/play/river.h"
#include "game/play/traffic.h"
#include "game/scene/menu.h"
#include "game/scene/rm/direct3drm.h"

namespace pondix {
namespace {

// Every mesh file LoadWorld reads, one entry a read, in the order it reads them: LoadWorld takes
// each file name from here, and the mesh reader is handed the same table ahead of time.
constexpr const char* kWorldMeshReads[] = {
    "ground.x", "log.x",   "sky.x",     "frog1.x",    "frog2.x",     "frog3.x",    "frog4.x",
    "frog5.x",  "frog1.x", "frog.x",    "fish1.x",    "fish2.x",     "fish3.x",    "fish4.x",
    "water.x",  "apple.x", "youwon.x",  "gameover.x", "bee1.x",      "bee2.x",     "fly1.x",
    "fly2.x",   "bush.x",  "wagon.x",   "truck.x",    "car.x",       "menuplay.x", "menuquit.x",
    "title.x",  "frog1.x", "credits.x", "scorebar.x", "energybar.x", "wheel.x"};

template <typename Series>
constexpr int kSeriesLength = static_cast<int>(std::tuple_size_v<Series>);
constexpr int kFrogMeshCount = kSeriesLength<decltype(World::FrogMeshes)>;
constexpr int kFishMeshCount = kSeriesLength<decltype(World::FishMeshes)>;
constexpr int kBeeMeshCount = kSeriesLength<decltype(World::BeeMeshes)>;
constexpr int kFlyMeshCount = kSeriesLength<decltype(World::FlyMeshes)>;

// Where each read lies in kWorldMeshReads; a series takes consecutive entries.
enum MeshRead : int {
  kGroundRead,
  kLogRead,
  kSkyRead,
  kFrogReads,
  kSquashRead = kFrogReads + kFrogMeshCount,
  kSquashShapeRead,
  kFishReads,
  kWaterRead = kFishReads + kFishMeshCount,
  kAppleRead,
  kYouWonRead,
  kGameOverRead,
  kBeeReads,
  kFlyReads = kBeeReads + kBeeMeshCount,
  kBushRead = kFlyReads + kFlyMeshCount,
  // One read of each vehicle model, by the number drawn for a vehicle: 0 wagon, 1 truck, 2 car.
  kVehicleModelReads,
  kMenuPlayRead = kVehicleModelReads + 3,
  kMenuQuitRead,
  kTitleRead,
  kSelectorRead,
  kCreditsRead,
  kScoreBarRead,
  kEnergyBarRead,
  kWheelRead,
  kMeshReadCount
};
static_assert(std::size(kWorldMeshReads) == kMeshReadCount);

const char* MeshFile(int read) {
  return kWorldMeshReads[read];
}

constexpr float kLogZ[kLogCount] = {-36.5f, -39.6f, -42.6f, -45.7f, -48.7f,
                                    -51.8f, -54.8f, -57.9f, -60.9f};

// A builder read from `file` and scaled, not yet shown anywhere.
MeshPtr LoadMesh(rm::Direct3DRM& d3drm, const std::string& file, float sx, float sy, float sz) {
  MeshPtr mesh = d3drm.CreateMeshBuilder();
  mesh->LoadFromFile(file);
  mesh->ScaleMesh(sx, sy, sz);
  return mesh;
}

MeshPtr LoadMesh(rm::Direct3DRM& d3drm, const std::string& file, float scale) {
  return LoadMesh(d3drm, file, scale, scale, scale);
}

// A numbered series (stem1.x, stem2.x, ...) from the reads from `first` on, each scaled alike.
void LoadSeries(rm::Direct3DRM& d3drm, std::span<MeshPtr> meshes, int first, float scale) {
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    meshes[i] = LoadMesh(d3drm, MeshFile(first + static_cast<int>(i)), scale);
  }
}

// A whole number from 1 to 9 from the game's random source.
int16_t DrawBush(Game& game) {
  const double r = game.platform.random.Rnd();
  return static_cast<int16_t>(std::floor(r * 9 + 1));
}

void BuildGround(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.GroundFrame = d3drm.CreateFrame(world.SceneRoot);
  world.GroundMesh = d3drm.CreateMeshBuilder();
  world.GroundFrame->AddVisual(world.GroundMesh);
  world.GroundMesh->LoadFromFile(MeshFile(kGroundRead));
}

void BuildLogs(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.LogMesh = d3drm.CreateMeshBuilder();
  for (FramePtr& log : world.LogFrames) {
    log = d3drm.CreateFrame(world.SceneRoot);
    log->AddVisual(world.LogMesh);
  }
  ResetLogs(game);
  // Every log starts centred in its row; the menu loop scatters them again before any frame.
  for (int i = 0; i < kLogCount; ++i) world.LogFrames[i]->SetPosition(nullptr, 0, -0.5f, kLogZ[i]);
  world.LogMesh->LoadFromFile(MeshFile(kLogRead));
  world.LogMesh->ScaleMesh(0.1f, 0.1f, 0.1f);
  game.state.RiddenLog = kNoLog;
}

void BuildSky(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.SkyFrame = d3drm.CreateFrame(world.SceneRoot);
  world.FrogMarker = d3drm.CreateFrame(world.SceneRoot);
  world.SkyMesh = d3drm.CreateMeshBuilder();
  world.SkyMesh->LoadFromFile(MeshFile(kSkyRead));
  world.SkyFrame->AddVisual(world.SkyMesh);
  world.CloudsTexture = d3drm.LoadTexture("clouds.bmp");
  world.SkyMesh->SetTexture(world.CloudsTexture);
  world.SkyMesh->ScaleMesh(1.2f, 1.2f, 1.2f);
  world.SkyMesh->ScaleMesh(3, 3, 3);
}

void BuildMaterials(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.SkyMaterial = d3drm.CreateMaterial(1);
  world.SkyMaterial->SetSpecular(0, 0, 0);
  world.SkyMesh->SetMaterial(world.SkyMaterial);
  world.GroundMaterial = d3drm.CreateMaterial(1);
  world.GroundMaterial->SetSpecular(0.1f, 0.1f, 0.1f);
  world.GroundMesh->SetMaterial(world.GroundMaterial);
}

void BuildFrog(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.FrogFrame = d3drm.CreateFrame(world.SceneRoot);
  LoadSeries(d3drm, world.FrogMeshes, kFrogReads, 0.03f);
  world.SquashMesh = LoadMesh(d3drm, MeshFile(kSquashRead), 0.03f);
  // What SquashMesh gets back after every squash: "frog.x" at the frog's size, read now so a
  // squash never waits for the mesh reader. When it cannot be read now, the squash reads the
  // file itself, and any trouble with it shows there, as it would without this copy.
  try {
    world.SquashShape = LoadMesh(d3drm, MeshFile(kSquashShapeRead), 0.03f);
  } catch (const std::exception&) {
    world.SquashShape = nullptr;
  }
  world.FrogFrame->AddVisual(world.FrogMeshes[0]);
  world.FrogFrame->SetPosition(nullptr, 0, 0.1f, 0);
  game.state.FrogPos = world.FrogFrame->GetPosition(nullptr);
}

void BuildFish(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.FishFrame = d3drm.CreateFrame(world.SceneRoot);
  LoadSeries(d3drm, world.FishMeshes, kFishReads, 0.08f);
  world.FishFrame->AddVisual(world.FishMeshes[0]);
  world.FishFrame->SetPosition(nullptr, 0, -1, -45);
  game.state.FishPos = world.FishFrame->GetPosition(nullptr);
}

void BuildWater(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.WaterFrame = d3drm.CreateFrame(world.SceneRoot);
  world.WaterMesh = d3drm.CreateMeshBuilder();
  world.WaterFrame->AddVisual(world.WaterMesh);
  world.WaterMesh->LoadFromFile(MeshFile(kWaterRead));
  // caust0.bmp, caust2.bmp, ... caust30.bmp
  for (int i = 0; i < 16; ++i) {
    world.CausticTextures[i] = d3drm.LoadTexture("caust" + std::to_string(2 * i) + ".bmp");
  }
}

void BuildApple(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.AppleFrame = d3drm.CreateFrame(world.SceneRoot);
  world.AppleMesh = d3drm.CreateMeshBuilder();
  world.AppleFrame->AddVisual(world.AppleMesh);
  world.AppleMesh->LoadFromFile(MeshFile(kAppleRead));
  world.AppleMesh->ScaleMesh(0.02f, 0.02f, 0.02f);
  world.AppleFrame->SetPosition(nullptr, 4.5f, 0, -21.5f);
}

void BuildEndTexts(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.EndFrame = d3drm.CreateFrame(world.Camera);
  world.YouWonMesh = LoadMesh(d3drm, MeshFile(kYouWonRead), 0.02f);
  world.GameOverMesh = LoadMesh(d3drm, MeshFile(kGameOverRead), 0.02f);
}

void BuildBees(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.BeeFrame = d3drm.CreateFrame(world.SceneRoot);
  world.AppleBee = d3drm.CreateFrame(world.AppleFrame);
  LoadSeries(d3drm, world.BeeMeshes, kBeeReads, 0.02f);
  world.AppleBee->AddVisual(world.BeeMeshes[1]);
  world.AppleBee->SetPosition(world.AppleBee, 0, 2, 0);
  world.BeeFrame->AddVisual(world.BeeMeshes[1]);
  game.state.BeePos = world.BeeFrame->GetPosition(nullptr);
}

void BuildFly(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.FlyFrame = d3drm.CreateFrame(world.SceneRoot);
  LoadSeries(d3drm, world.FlyMeshes, kFlyReads, 0.016f);
  world.FlyFrame->AddVisual(world.FlyMeshes[1]);
  world.FlyFrame->SetPosition(nullptr, 0, 0.3f, 0);
}

void BuildHedge(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.BushMesh = LoadMesh(d3drm, MeshFile(kBushRead), 0.16f, 0.13f, 0.15f);
  for (FramePtr& bush : world.BushFrames) {
    bush = d3drm.CreateFrame(world.SceneRoot);
    bush->AddVisual(world.BushMesh);
  }
  // Each bush stands 6 to the left of the one before it: x = 34, 28, ..., -32.
  world.BushFrames[0]->SetPosition(nullptr, 34, 0, -24.3f);
  for (int i = 1; i < kBushCount; ++i) {
    world.BushFrames[i]->SetPosition(world.BushFrames[i - 1], -6, 0, 0);
  }
}

// Two different bushes among 1..9 go missing, so the hedge always has two ways through and
// never at its ends.
void OpenHedgeGaps(Game& game) {
  World& world = game.world;
  const int16_t a = DrawBush(game);
  int16_t b = 0;
  do {
    b = DrawBush(game);
    DoEvents(game);
  } while (b == a);
  for (const int16_t gap : {a, b}) {
    world.BushFrames[gap]->DeleteVisual(world.BushMesh);
    game.state.BushGap[gap] = kTrue;
  }
}

// Each vehicle model is read once, whatever the draws, and every vehicle of that model gets a
// copy, as if it had read the file itself: the reads stay those of the table.
void BuildVehicles(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  std::array<MeshPtr, 3> models;
  for (int k = 0; k < 3; ++k) {
    models[k] = d3drm.CreateMeshBuilder();
    models[k]->LoadFromFile(MeshFile(kVehicleModelReads + k));
  }
  for (int i = 0; i < kVehicleCount; ++i) {
    FramePtr& frame = world.VehicleFrames[i];
    MeshPtr& mesh = world.VehicleMeshes[i];
    frame = d3drm.CreateFrame(world.SceneRoot);
    mesh = d3drm.CreateMeshBuilder();
    frame->AddVisual(mesh);
    const int k = static_cast<int>(std::floor(game.platform.random.Rnd() * 3.0));
    mesh->CopyFrom(*models[std::clamp(k, 0, 2)]);
    mesh->ScaleMesh(0.07f, 0.06f, 0.07f);
    // A vehicle drives along its own -z: a quarter turn makes that world -x.
    frame->AddRotation(rm::Frame::kBefore, 0, 1, 0, 1.5707964f);
    mesh->SetMaterial(world.GroundMaterial);
  }
  // Vehicles 0..4 turn round to drive toward world +x.
  for (int i = 0; i < 5; ++i) {
    world.VehicleFrames[i]->AddRotation(rm::Frame::kBefore, 0, 1, 0, 3.1415927f);
  }
  ResetTraffic(game);
}

void MakeOverlayFrames(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  world.MenuPlayFrame = d3drm.CreateFrame(world.Camera);
  world.MenuQuitFrame = d3drm.CreateFrame(world.Camera);
  world.TitleFrame = d3drm.CreateFrame(world.Camera);
  world.SelectorFrame = d3drm.CreateFrame(world.Camera);
  world.CreditsFrame = d3drm.CreateFrame(world.Camera);
  world.ScoreBarFrame = d3drm.CreateFrame(world.Camera);
  world.ScoreMarker = d3drm.CreateFrame(world.ScoreBarFrame);
  world.EnergyBarFrame = d3drm.CreateFrame(world.Camera);
  world.EnergyMarker = d3drm.CreateFrame(world.EnergyBarFrame);
  game.state.Energy = 100;

  world.MenuPlayMesh = d3drm.CreateMeshBuilder();
  world.MenuQuitMesh = d3drm.CreateMeshBuilder();
  world.TitleMesh = d3drm.CreateMeshBuilder();
  world.SelectorMesh = d3drm.CreateMeshBuilder();
  world.CreditsMesh = d3drm.CreateMeshBuilder();
  world.ScoreBarMesh = d3drm.CreateMeshBuilder();
  world.EnergyBarMesh = d3drm.CreateMeshBuilder();
  world.WheelMesh = d3drm.CreateMeshBuilder();
}

void LoadOverlayMeshes(Game& game) {
  World& world = game.world;
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  const auto load = [](const MeshPtr& mesh, const char* file, float sx, float sy, float sz) {
    mesh->LoadFromFile(file);
    mesh->ScaleMesh(sx, sy, sz);
  };
  load(world.MenuPlayMesh, MeshFile(kMenuPlayRead), 0.015f, 0.015f, 0.02f);
  load(world.MenuQuitMesh, MeshFile(kMenuQuitRead), 0.015f, 0.015f, 0.02f);
  load(world.TitleMesh, MeshFile(kTitleRead), 0.015f, 0.015f, 0.02f);
  load(world.SelectorMesh, MeshFile(kSelectorRead), 0.005f, 0.005f, 0.005f);
  // The selector frog looks in toward the menu items.
  world.SelectorFrame->AddRotation(rm::Frame::kReplace, 0, 1, 0, -1.1f);
  load(world.CreditsMesh, MeshFile(kCreditsRead), 0.4f, 0.4f, 0.4f);
  load(world.ScoreBarMesh, MeshFile(kScoreBarRead), 0.012f, 0.0045f, 0.013f);
  load(world.EnergyBarMesh, MeshFile(kEnergyBarRead), 0.012f, 0.0045f, 0.013f);
  load(world.WheelMesh, MeshFile(kWheelRead), 0.01f, 0.007f, 0.007f);

  world.CreditsTexture = d3drm.LoadTexture("credits.bmp");
  world.CreditsTexture->SetSmoothing(1);
  world.CreditsMesh->SetTexture(world.CreditsTexture);
}

void PlaceOverlays(World& world) {
  world.MenuPlayFrame->SetPosition(nullptr, 0.114f, 0, 2);
  world.TitleFrame->SetPosition(nullptr, 0, 0.4f, 2);
  world.CreditsFrame->SetPosition(nullptr, 0, -1.8f, 2);
  world.MenuQuitFrame->SetPosition(nullptr, 0, -0.3f, 2);
  world.SelectorFrame->SetPosition(nullptr, -0.25f, 0, 2);
  world.ScoreBarFrame->SetPosition(nullptr, 0, 0.7f, 2);
  world.EnergyBarFrame->SetPosition(nullptr, 0, -0.7f, 2);
  world.EndFrame->SetPosition(nullptr, 0, 0, 6);
}

// The first view looks straight down on the frog from 40 above; the camera then glides to the
// menu's orbit.
void PlaceFirstView(World& world) {
  world.Camera->SetPosition(world.FrogFrame, 0, 10, 0);
  world.Camera->LookAt(world.FrogFrame, nullptr, rm::Frame::kNoRoll);
  world.Camera->SetPosition(world.FrogFrame, 0, 40, 0);
}

}  // namespace

std::vector<std::string> WorldMeshFiles() {
  return {std::begin(kWorldMeshReads), std::end(kWorldMeshReads)};
}

void LoadWorld(Game& game) {
  std::filesystem::current_path(game.platform.data_directory);

  BuildGround(game);
  BuildLogs(game);
  BuildSky(game);
  BuildMaterials(game);
  BuildFrog(game);
  BuildFish(game);
  BuildWater(game);
  BuildApple(game);
  BuildEndTexts(game);
  BuildBees(game);
  BuildFly(game);
  BuildHedge(game);
  OpenHedgeGaps(game);

  // The vehicle models differ from run to run.
  game.platform.random.Randomize();
  BuildVehicles(game);

  MakeOverlayFrames(game);
  ShowMenu(game, true);
  LoadOverlayMeshes(game);
  PlaceOverlays(game.world);

  game.state.SelectorY = 0;
  PlaceFirstView(game.world);

  game.state.CameraView = 3;
  game.state.GameMode = kModeMenu;
}

}  // namespace pondix
