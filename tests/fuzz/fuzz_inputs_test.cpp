// Replays every kept fuzz input (the seeds and every input that once broke the code) through the
// same checks the fuzzers run, in the ordinary sanitizer build.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "game/scene/rm/mesh_builder.h"
#include "game/scene/rm/x_file_reader.h"

namespace {

namespace fs = std::filesystem;

const fs::path kInputs = FUZZ_INPUTS_DIR;

std::vector<std::uint8_t> Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Kind {
  const char* folder;
  void (*check)(fuzz::Bytes, const fs::path&);
};

void PrintTo(const Kind& kind, std::ostream* out) {
  *out << kind.folder;
}

class KeptFuzzInputs : public ::testing::TestWithParam<Kind> {
 protected:
  // Works in a fresh folder that holds the kept pictures, so meshes naming them find them.
  void SetUp() override {
    old_dir_ = fs::current_path();
    work_ = fs::temp_directory_path() / ("pondix-fuzz-inputs-" + std::to_string(getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
    for (const auto& entry : fs::directory_iterator(kInputs / "texture")) {
      fs::copy_file(entry.path(), work_ / entry.path().filename());
    }
    fs::current_path(work_);
    scratch_ = work_ / "scratch";
    fs::create_directory(scratch_);
  }
  void TearDown() override {
    fs::current_path(old_dir_);
    fs::remove_all(work_);
  }

  fs::path old_dir_;
  fs::path work_;
  fs::path scratch_;
};

// Replays every input of `folder`; returns how many there were.
int ReplayAll(const fs::path& folder, const Kind& kind, const fs::path& scratch) {
  int inputs = 0;
  if (!fs::is_directory(folder)) return 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    ++inputs;
    const std::vector<std::uint8_t> bytes = Read(entry.path());
    try {
      kind.check(fuzz::Bytes(bytes.data(), bytes.size()), scratch);
    } catch (const fuzz::CheckFailure& failure) {
      ADD_FAILURE() << entry.path().filename() << ": " << failure.what;
    }
  }
  return inputs;
}

TEST_P(KeptFuzzInputs, EveryInputKeepsItsPromises) {
  const Kind kind = GetParam();
  EXPECT_GT(ReplayAll(kInputs / kind.folder, kind, scratch_), 0)
      << "no kept inputs in " << kInputs / kind.folder;
}

INSTANTIATE_TEST_SUITE_P(Files, KeptFuzzInputs,
                         ::testing::Values(Kind{"settings", fuzz::CheckSettingsFile},
                                           Kind{"mesh", fuzz::CheckMeshFile},
                                           Kind{"texture", fuzz::CheckTextureFile},
                                           Kind{"replay", fuzz::CheckReplayFile}),
                         [](const auto& info) { return std::string(info.param.folder); });

// Normals go through the frame transforms: a frame that flattens its mesh keeps the normals of
// the flattened faces (they once came out as NaN), and a mirroring frame turns them with it.
TEST(KeptMeshInputs, FrameTransformsTurnNormals) {
  struct Case {
    const char* file;
    rm::Vector normal;
  };
  for (const Case& c :
       {Case{"flattened-floor.x", {0, 1, 0}}, Case{"mirrored-frame.x", {-1, 0, 0}}}) {
    SCOPED_TRACE(c.file);
    rm::MeshBuilder mesh(std::make_shared<rm::XFileImporter>(PONDIX_MESH_READER));
    mesh.LoadFromFile((kInputs / "mesh" / c.file).string());
    ASSERT_GT(mesh.GetVertexCount(), 0);
    for (const rm::MeshVertex& vertex : mesh.Data().vertices) {
      EXPECT_NEAR(vertex.normal.x, c.normal.x, 1e-6);
      EXPECT_NEAR(vertex.normal.y, c.normal.y, 1e-6);
      EXPECT_NEAR(vertex.normal.z, c.normal.z, 1e-6);
    }
  }
}

}  // namespace
