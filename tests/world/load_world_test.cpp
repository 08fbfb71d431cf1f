/*
 * Runs the world construction through the fixture's Build and checks what it leaves behind: the
 * starting state, the frame tree, mesh files and scales, textures, materials, lights, and the
 * choices made by random draws. A test prepares its inputs before Build, such as changed state_
 * fields, numbers queued in doubles_.random or meshes read ahead. Queued numbers are used in
 * order: nine by ResetLogs, then those for the hedge gaps, then one for each vehicle, so a test
 * that steers a later choice must queue the earlier draws too. The closing tests build from a
 * folder lacking one art file and expect an rm::Error.
 */
#include "game/scene/load_world.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/error.h"
#include "game/scene/rm/x_file_reader.h"
#include "tests/world/world_fixture.h"

namespace pondix_test {
namespace {

using pondix::FramePtr;
using pondix::MeshPtr;

// Has no SetUp that builds, unlike CameraTest, because tests here must first prepare the state,
// the random queue or the read-ahead and then call Build themselves.
class LoadWorldTest : public WorldTest {};

// Each field set before Build differs from the value expected after it, so a field that the
// construction failed to reset would show up here.
TEST_F(LoadWorldTest, LeavesTheSceneInItsMenuStateWithTheCameraAboveTheFrog) {
  state_.RiddenLog = 3;
  state_.Energy = 20;
  state_.SelectorY = -0.3;
  state_.CameraView = 1;
  state_.GameMode = pondix::kModePlaying;
  Build();

  EXPECT_EQ(state_.RiddenLog, pondix::kNoLog);
  EXPECT_EQ(state_.Energy, 100);
  EXPECT_EQ(state_.SelectorY, 0.0);
  EXPECT_EQ(state_.CameraView, 3);
  EXPECT_EQ(state_.GameMode, pondix::kModeMenu);
  EXPECT_TRUE(Near(state_.FrogPos, {0, 0.1f, 0}));
  EXPECT_TRUE(Near(state_.FishPos, {0, -1, -45}));
  EXPECT_TRUE(Near(state_.BeePos, {0, 0, 0}));

  // Straight down on the frog from 40 above; the goal is left where start-up made it.
  EXPECT_TRUE(Near(world_.Camera->GetPosition(nullptr), {0, 40.1f, 0}));
  rm::Vector direction, up;
  world_.Camera->GetOrientation(nullptr, direction, up);
  EXPECT_TRUE(Near(direction, {0, -1, 0}));
  EXPECT_TRUE(Near(world_.CameraGoal->GetPosition(nullptr), {0, 0, 0}));

  EXPECT_EQ(world_.EndFrame->GetVisualCount(), 0);
  EXPECT_EQ(world_.SquashMesh->GetFaceCount() > 0, true);
  // Both builders are read from frog1.x, yet they must be separate objects, or a change to the
  // squashed frog's mesh would also change the frog's first picture.
  EXPECT_NE(world_.SquashMesh, world_.FrogMeshes[0]);
}

// Pointers to members let the table be written before Build, while the frames do not exist yet;
// they are resolved against world_ once it is filled.
struct Placement {
  const char* name;
  FramePtr pondix::World::*frame;
  FramePtr pondix::World::*parent;
  rm::Vector position;  // in the parent's axes
};

TEST_F(LoadWorldTest, PlacesEverySingleFrameUnderItsParent) {
  using W = pondix::World;
  const Placement table[] = {
      {"GroundFrame", &W::GroundFrame, &W::SceneRoot, {0, 0, 0}},
      {"SkyFrame", &W::SkyFrame, &W::SceneRoot, {0, 0, 0}},
      {"FrogMarker", &W::FrogMarker, &W::SceneRoot, {0, 0, 0}},
      {"FrogFrame", &W::FrogFrame, &W::SceneRoot, {0, 0.1f, 0}},
      {"FishFrame", &W::FishFrame, &W::SceneRoot, {0, -1, -45}},
      {"WaterFrame", &W::WaterFrame, &W::SceneRoot, {0, 0, 0}},
      {"AppleFrame", &W::AppleFrame, &W::SceneRoot, {4.5f, 0, -21.5f}},
      {"BeeFrame", &W::BeeFrame, &W::SceneRoot, {0, 0, 0}},
      {"AppleBee", &W::AppleBee, &W::AppleFrame, {0, 2, 0}},
      {"FlyFrame", &W::FlyFrame, &W::SceneRoot, {0, 0.3f, 0}},
      {"LightFrame", &W::LightFrame, &W::SceneRoot, {0, 0, 0}},
      {"EndFrame", &W::EndFrame, &W::Camera, {0, 0, 6}},
  };
  Build();
  for (const Placement& row : table) {
    SCOPED_TRACE(row.name);
    const FramePtr& frame = world_.*row.frame;
    // The checks below dereference the frame, so a null one has to end the test here.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetParent(), (world_.*row.parent).get());
    // A null reference means the parent's axes: AppleBee reads {0, 2, 0} although its parent
    // AppleFrame stands at {4.5, 0, -21.5}.
    EXPECT_TRUE(Near(frame->GetPosition(nullptr), row.position));
  }
}

TEST_F(LoadWorldTest, LinesUpLogsAndBushesInTheirRows) {
  // The steps between rows alternate between 3.1 and 3.0, so the places are listed instead of
  // computed from one spacing. The list needs an entry for every index below kLogCount.
  const float log_z[] = {-36.5f, -39.6f, -42.6f, -45.7f, -48.7f, -51.8f, -54.8f, -57.9f, -60.9f};
  Build();
  for (int i = 0; i < pondix::kLogCount; ++i) {
    SCOPED_TRACE("log " + std::to_string(i));
    EXPECT_EQ(world_.LogFrames[i]->GetParent(), world_.SceneRoot.get());
    EXPECT_TRUE(Near(world_.LogFrames[i]->GetPosition(nullptr), {0, -0.5f, log_z[i]}));
  }
  for (int i = 0; i < pondix::kBushCount; ++i) {
    SCOPED_TRACE("bush " + std::to_string(i));
    EXPECT_EQ(world_.BushFrames[i]->GetParent(), world_.SceneRoot.get());
    // The row runs toward -x in steps of 6: bush 0 stands at 34, bush 5 at 34 - 30 = 4. A bush
    // taken out as a gap keeps its frame and loses only its visual, so BushGap does not matter
    // here.
    EXPECT_TRUE(Near(world_.BushFrames[i]->GetPosition(nullptr), {34.0f - 6 * i, 0, -24.3f}));
  }
}

// One mesh to compare with its file: name labels the failure message, and scale is the factor
// expected along each axis.
struct MeshRow {
  std::string name;
  MeshPtr mesh;
  std::string file;
  rm::Vector scale;
};

// The list handed to the mesh reader ahead of time names only files LoadWorld reads, and every
// one of them is taken from what was read ahead, whichever vehicle models are drawn (one model
// for all ten vehicles leaves two models undrawn).
class ReadAheadTest : public LoadWorldTest, public ::testing::WithParamInterface<float> {};

TEST_P(ReadAheadTest, TakesEveryMeshReadAheadAndNoneIsLeftOver) {
  // These nine go to the speed and the eight offsets of ResetLogs. Without them the gap and model
  // numbers below would be used up too early.
  for (int i = 0; i < 9; ++i) doubles_.random.Queue(0.5f);
  doubles_.random.Queue(0.0f);  // gap 1
  doubles_.random.Queue(0.5f);  // gap 5
  // With a negative parameter the draws repeat 0.1, 0.43, 0.77, one in each third of the range, so
  // wagon, truck and car all appear.
  for (int i = 0; i < pondix::kVehicleCount; ++i) {
    // A negative parameter mixes the models; otherwise every vehicle draws the same.
    doubles_.random.Queue(GetParam() < 0 ? static_cast<float>(i % 3) / 3 + 0.1f : GetParam());
  }
  // Must come before PrefetchMeshes, so that file names without a folder are found in the data
  // directory. The setting holds for the whole process.
  std::filesystem::current_path(game_.platform.data_directory);
  game_.shell.D3DRM->PrefetchMeshes(pondix::WorldMeshFiles());
  Build();
  // The counters belong to the concrete reader. Casting to a reference throws std::bad_cast if
  // another importer is installed, which fails the test.
  const auto& reader = dynamic_cast<const rm::XFileImporter&>(game_.shell.D3DRM->Importer());
  // Zero waiting would also hold if nothing had been read ahead, so the number served is compared
  // with the length of the list as well.
  EXPECT_EQ(reader.PrefetchWaiting(), 0);
  EXPECT_EQ(reader.PrefetchServed(), static_cast<int>(pondix::WorldMeshFiles().size()));
}

// The first three values give all vehicles one model, wagon, truck and car in turn; the last one
// mixes them.
INSTANTIATE_TEST_SUITE_P(VehicleDraws, ReadAheadTest, ::testing::Values(0.1f, 0.5f, 0.9f, -1.0f));

// Every builder shows the file it should, scaled as it should be: its box is that of the file
// as read, times the scale.

TEST_F(LoadWorldTest, LoadsEveryMeshFromItsFileWithItsScale) {
  Build();
  const pondix::World& w = world_;
  // The rows copy the mesh pointers themselves, so the table can be filled only after Build.
  std::vector<MeshRow> table = {
      {"ground", w.GroundMesh, "ground.x", {1, 1, 1}},
      {"log", w.LogMesh, "log.x", {0.1f, 0.1f, 0.1f}},
      {"sky", w.SkyMesh, "sky.x", {3.6f, 3.6f, 3.6f}},
      {"squash", w.SquashMesh, "frog1.x", {0.03f, 0.03f, 0.03f}},
      {"water", w.WaterMesh, "water.x", {1, 1, 1}},
      {"apple", w.AppleMesh, "apple.x", {0.02f, 0.02f, 0.02f}},
      {"you won", w.YouWonMesh, "youwon.x", {0.02f, 0.02f, 0.02f}},
      {"game over", w.GameOverMesh, "gameover.x", {0.02f, 0.02f, 0.02f}},
      {"bush", w.BushMesh, "bush.x", {0.16f, 0.13f, 0.15f}},
      {"play", w.MenuPlayMesh, "menuplay.x", {0.015f, 0.015f, 0.02f}},
      {"quit", w.MenuQuitMesh, "menuquit.x", {0.015f, 0.015f, 0.02f}},
      {"title", w.TitleMesh, "title.x", {0.015f, 0.015f, 0.02f}},
      {"selector", w.SelectorMesh, "frog1.x", {0.005f, 0.005f, 0.005f}},
      {"credits", w.CreditsMesh, "credits.x", {0.4f, 0.4f, 0.4f}},
      {"score bar", w.ScoreBarMesh, "scorebar.x", {0.012f, 0.0045f, 0.013f}},
      {"energy bar", w.EnergyBarMesh, "energybar.x", {0.012f, 0.0045f, 0.013f}},
      {"wheel", w.WheelMesh, "wheel.x", {0.01f, 0.007f, 0.007f}},
  };
  for (int i = 0; i < 5; ++i) {
    const std::string file = "frog" + std::to_string(i + 1) + ".x";
    table.push_back({file, w.FrogMeshes[i], file, {0.03f, 0.03f, 0.03f}});
  }
  for (int i = 0; i < 4; ++i) {
    const std::string file = "fish" + std::to_string(i + 1) + ".x";
    table.push_back({file, w.FishMeshes[i], file, {0.08f, 0.08f, 0.08f}});
  }
  for (int i = 0; i < 2; ++i) {
    const std::string bee = "bee" + std::to_string(i + 1) + ".x";
    const std::string fly = "fly" + std::to_string(i + 1) + ".x";
    table.push_back({bee, w.BeeMeshes[i], bee, {0.02f, 0.02f, 0.02f}});
    table.push_back({fly, w.FlyMeshes[i], fly, {0.016f, 0.016f, 0.016f}});
  }
  // The model depends on a random draw, so the file name is taken from the mesh itself. For
  // vehicles the row therefore tests the scale, not the choice of file.
  for (int i = 0; i < pondix::kVehicleCount; ++i) {
    const MeshPtr& mesh = w.VehicleMeshes[i];
    table.push_back({"vehicle " + std::to_string(i), mesh, mesh->File(), {0.07f, 0.06f, 0.07f}});
  }

  rm::Direct3DRM& d3drm = *game_.shell.D3DRM;
  for (const MeshRow& row : table) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.mesh, nullptr);
    EXPECT_EQ(row.mesh->File(), row.file);
    // A second, unscaled reading of the same file supplies the expected box, so the test holds no
    // model sizes of its own.
    const MeshPtr raw = d3drm.CreateMeshBuilder();
    raw->LoadFromFile(row.file);
    const rm::Box loaded = row.mesh->GetBox();
    const rm::Box expected = raw->GetBox();
    const auto scaled = [&](const rm::Vector& v) {
      return rm::Vector{v.x * row.scale.x, v.y * row.scale.y, v.z * row.scale.z};
    };
    // Float rounding grows with the size of the model, so the tolerance does too: a scaled max.x
    // of 99 allows 0.01, and a tiny model still gets 1e-4.
    const double tolerance = 1e-4 * (1 + std::abs(expected.max.x) * row.scale.x);
    EXPECT_TRUE(Near(loaded.min, scaled(expected.min), tolerance));
    EXPECT_TRUE(Near(loaded.max, scaled(expected.max), tolerance));
  }
}

TEST_F(LoadWorldTest, GivesTexturesMaterialsAndLights) {
  Build();
  const pondix::World& w = world_;
  for (const rm::MeshGroup& group : w.SkyMesh->Data().groups) {
    EXPECT_EQ(group.texture, w.CloudsTexture);
  }
  EXPECT_EQ(w.CloudsTexture->Name(), "clouds.bmp");
  for (const rm::MeshGroup& group : w.CreditsMesh->Data().groups) {
    EXPECT_EQ(group.texture, w.CreditsTexture);
  }
  EXPECT_EQ(w.CreditsTexture->Name(), "credits.bmp");
  EXPECT_TRUE(w.CreditsTexture->Smoothing());
  // Only even numbers are used: index 0 is caust0.bmp and index 15 is caust30.bmp.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(w.CausticTextures[i]->Name(), "caust" + std::to_string(2 * i) + ".bmp");
  }

  // Compares pointers, so the mesh has to hold this very material; an equal copy would not do.
  EXPECT_EQ(w.SkyMesh->GetMaterial(), w.SkyMaterial);
  EXPECT_EQ(w.SkyMaterial->Specular(), (rm::Color{0, 0, 0, 1}));
  EXPECT_EQ(w.SkyMaterial->Power(), 1);
  EXPECT_EQ(w.GroundMesh->GetMaterial(), w.GroundMaterial);
  EXPECT_EQ(w.GroundMaterial->Specular(), (rm::Color{0.1f, 0.1f, 0.1f, 1}));
  EXPECT_EQ(w.GroundMaterial->Power(), 1);
  for (const MeshPtr& vehicle : w.VehicleMeshes)
    EXPECT_EQ(vehicle->GetMaterial(), w.GroundMaterial);
  EXPECT_EQ(w.FrogMeshes[0]->GetMaterial(), nullptr);

  ASSERT_EQ(w.LightFrame->GetLights().size(), 1u);
  EXPECT_EQ(w.LightFrame->GetLights()[0], w.SunLight);
  EXPECT_EQ(w.SunLight->Type(), rm::kLightDirectional);
  EXPECT_EQ(w.SunLight->GetColor(), (rm::Color{0.7f, 0.7f, 0.7f, 1}));
  EXPECT_EQ(w.SunLight->Range(), 1000);
  // The sun's direction is that of the frame it hangs on, so turning LightFrame would turn the
  // light.
  rm::Vector shines, up;
  w.LightFrame->GetOrientation(nullptr, shines, up);
  EXPECT_TRUE(Near(shines, {0, 0, 1}));
  ASSERT_EQ(w.SceneRoot->GetLights().size(), 1u);
  EXPECT_EQ(w.SceneRoot->GetLights()[0], w.AmbientLight);
  EXPECT_EQ(w.AmbientLight->Type(), rm::kLightAmbient);
  EXPECT_EQ(w.AmbientLight->GetColor(), (rm::Color{0.9f, 0.9f, 0.9f, 1}));
}

// Nine logs show one builder, the standing bushes another, both bees a third: changing one of
// them changes every frame that shows it.
TEST_F(LoadWorldTest, SharedBuildersAreSingleObjects) {
  Build();
  for (const FramePtr& log : world_.LogFrames) {
    ASSERT_EQ(log->GetVisualCount(), 1);
    EXPECT_EQ(log->GetVisual(0), world_.LogMesh);
  }
  for (int i = 0; i < pondix::kBushCount; ++i) {
    // A gap has no visual, so GetVisual(0) has nothing to return there.
    if (state_.BushGap[i]) continue;
    ASSERT_EQ(world_.BushFrames[i]->GetVisualCount(), 1);
    EXPECT_EQ(world_.BushFrames[i]->GetVisual(0), world_.BushMesh);
  }
  // Bees and fly start on their second mesh, frog and fish on their first.
  EXPECT_EQ(world_.BeeFrame->GetVisual(0), world_.BeeMeshes[1]);
  EXPECT_EQ(world_.AppleBee->GetVisual(0), world_.BeeMeshes[1]);
  EXPECT_EQ(world_.FlyFrame->GetVisual(0), world_.FlyMeshes[1]);
  EXPECT_EQ(world_.FrogFrame->GetVisual(0), world_.FrogMeshes[0]);
  EXPECT_EQ(world_.FishFrame->GetVisual(0), world_.FishMeshes[0]);

  // The set drops repeated pointers, so its size counts distinct builders even where several
  // vehicles show the same file.
  std::set<const rm::MeshBuilder*> vehicles;
  for (const MeshPtr& mesh : world_.VehicleMeshes) vehicles.insert(mesh.get());
  EXPECT_EQ(vehicles.size(), 10u) << "each vehicle has a builder of its own";
  for (int i = 0; i < pondix::kVehicleCount; ++i) {
    EXPECT_EQ(world_.VehicleFrames[i]->GetVisual(0), world_.VehicleMeshes[i]);
  }
}

// ResetLogs draws a speed and eight offsets before the hedge is made; the numbers queued after
// those decide the gaps, one a draw, redrawn until the second differs from the first.
struct GapCase {
  std::vector<float> draws;
  int first;
  int second;
};

class HedgeGapTest : public LoadWorldTest, public ::testing::WithParamInterface<GapCase> {};

// In the case {0.45, 0.46, 0.5, 0.89} the first draw picks bush 5, the next two pick 5 again and
// are rejected, and the last picks 9. Events are counted for each try at the second gap but not
// for the first draw, so four draws give three.
TEST_P(HedgeGapTest, RemovesTwoDistinctBushesAmongOneToNine) {
  const GapCase& c = GetParam();
  for (int i = 0; i < 9; ++i) doubles_.random.Queue(0.5f);
  for (float draw : c.draws) doubles_.random.Queue(draw);
  Build();

  for (int i = 0; i < pondix::kBushCount; ++i) {
    SCOPED_TRACE("bush " + std::to_string(i));
    const bool gap = i == c.first || i == c.second;
    EXPECT_EQ(state_.BushGap[i], gap ? pondix::kTrue : pondix::kFalse);
    EXPECT_EQ(world_.BushFrames[i]->GetVisualCount(), gap ? 0 : 1);
  }
  // The window handles its events after every second draw.
  EXPECT_EQ(doubles_.window.Events(), static_cast<int64_t>(c.draws.size()) - 1);
}

// The expected bushes follow 1 plus the whole part of 9 times the draw: 0.5 gives 1 + 4 = 5 and
// 0.9999 gives 9. The pair 0.111 and 0.112 lies on either side of 1/9, giving bushes 1 and 2.
INSTANTIATE_TEST_SUITE_P(Draws, HedgeGapTest,
                         ::testing::Values(GapCase{{0.0f, 0.5f}, 1, 5},
                                           GapCase{{0.9999f, 0.0f}, 9, 1},
                                           GapCase{{0.45f, 0.46f, 0.5f, 0.89f}, 5, 9},
                                           GapCase{{0.111f, 0.05f, 0.112f}, 1, 2}));

// Whatever numbers come, there are exactly two gaps, both among bushes 1..9.
class GapSequenceTest : public LoadWorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(GapSequenceTest, LeavesExactlyTwoGapsAmongOneToNine) {
  // Nothing is queued in this test; draws thrown away before Build make the construction start
  // from another point of the generator.
  for (int i = 0; i < GetParam(); ++i) doubles_.random.Rnd();
  Build();
  std::set<int> gaps;
  for (int i = 0; i < pondix::kBushCount; ++i) {
    if (state_.BushGap[i]) gaps.insert(i);
    EXPECT_EQ(world_.BushFrames[i]->GetVisualCount(), state_.BushGap[i] ? 0 : 1);
  }
  // Has to stop the test on a wrong count, since begin and rbegin below may not be dereferenced on
  // an empty set. The set is sorted, so they are the lowest and highest gap.
  ASSERT_EQ(gaps.size(), 2u);
  EXPECT_GE(*gaps.begin(), 1);
  EXPECT_LE(*gaps.rbegin(), 9);
}

INSTANTIATE_TEST_SUITE_P(Offsets, GapSequenceTest, ::testing::Values(0, 1, 3));

// After the gaps the generator is reseeded and each vehicle draws its model: below 1/3 a wagon,
// then a truck, then a car.
TEST_F(LoadWorldTest, DrawsEachVehicleModelAndTurnsVehiclesIntoTheirLanes) {
  for (int i = 0; i < 9; ++i) doubles_.random.Queue(0.5f);
  doubles_.random.Queue(0.0f);  // gap 1
  doubles_.random.Queue(0.5f);  // gap 5
  // Several values sit close to the limits: 0.3333 is still a wagon and 0.34 a truck, 0.67 is
  // already a car, and 0.9999 must not run past the last model.
  const float models[] = {0.0f, 0.34f, 0.67f, 0.9999f, 0.3333f, 0.5f, 0.7f, 0.1f, 0.2f, 0.99f};
  const char* files[] = {"wagon.x", "truck.x", "car.x",   "car.x",   "wagon.x",
                         "truck.x", "car.x",   "wagon.x", "wagon.x", "car.x"};
  for (float m : models) doubles_.random.Queue(m);
  Build();

  EXPECT_EQ(doubles_.random.Reseeds(), 2) << "once by ResetLogs, once before the vehicles";
  for (int i = 0; i < pondix::kVehicleCount; ++i) {
    SCOPED_TRACE("vehicle " + std::to_string(i));
    EXPECT_EQ(world_.VehicleMeshes[i]->File(), files[i]);
    // A vehicle drives along its own -z: toward +x for 0..4, toward -x for 5..9.
    rm::Vector direction, up;
    world_.VehicleFrames[i]->GetOrientation(nullptr, direction, up);
    // The models face their own -z, so the direction of travel is the frame's direction reversed:
    // vehicle 0 has direction (-1, 0, 0) and drives toward +x. Up is checked as well, because a
    // rolled vehicle could still point the right way.
    const rm::Vector travel{-direction.x, -direction.y, -direction.z};
    EXPECT_TRUE(Near(travel, {i < 5 ? 1.0f : -1.0f, 0, 0}));
    EXPECT_TRUE(Near(up, {0, 1, 0}));
  }
}

// A missing or unreadable art file abandons the construction with an error naming it.
class MissingFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MissingFileTest, AbandonsTheConstructionNamingTheFile) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("pondix_world_" + GetParam());
  // Clears what an interrupted run may have left; create_symlink throws if the link already
  // exists.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(PONDIX_BIN_DIR)) {
    const std::string ext = entry.path().extension().string();
    // Links all the art except the file under test, so that file is the only one the construction
    // can miss.
    if ((ext == ".x" || ext == ".bmp") && entry.path().filename() != GetParam()) {
      std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
    }
  }
  {
    // Lives in an inner block so that the harness is destroyed before its folder is removed.
    WorldHarness harness(folder);
    try {
      harness.Build();
      // Reached only when Build returns normally. An exception of another type is not caught here
      // and is reported by GoogleTest as a failure.
      ADD_FAILURE() << "LoadWorld succeeded without " << GetParam();
    } catch (const rm::Error& error) {
      EXPECT_NE(std::string(error.what()).find(GetParam()), std::string::npos) << error.what();
    }
  }
  std::filesystem::remove_all(folder);
}

// Covers a single texture, the last picture of the caustic series and a mesh, so both kinds of
// file are tried.
INSTANTIATE_TEST_SUITE_P(Files, MissingFileTest,
                         ::testing::Values("clouds.bmp", "caust30.bmp", "wheel.x"),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so caust30.bmp becomes caust30_bmp.
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '.') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace pondix_test
