// The build-time mesh packer: each art mesh packed by the tool reads back as exactly what the
// game's importer makes of the .x file; a file the importer refuses fails the tool, naming it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/scene/rm/error.h"
#include "game/scene/rm/mesh_data_codec.h"
#include "game/scene/rm/x_file_reader.h"

namespace {

namespace fs = std::filesystem;

// Runs the packer executable through a shell, then decodes what it wrote and compares it field by
// field with a direct import of the same source mesh. The fixture supplies a fresh directory,
// which the tool takes as its first argument, ahead of the mesh paths. Packed files are looked for
// there under the source name with ".mesh" appended. Floats are compared exactly, so packing may
// not round anything.
struct PackerRun {
  int status;
  std::string output;
};

PackerRun RunPacker(const std::string& arguments) {
  // The shell splits the unquoted command at spaces, so paths passed in must contain none. Folding
  // stderr into stdout lets output hold the tool's error messages too.
  const std::string command = std::string(PONDIX_MESH_PACK) + " " + arguments + " 2>&1";
  // If the pipe cannot be opened the status stays -1, which cannot pass for the 0 of a clean run.
  PackerRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  // pclose waits for the tool and returns a wait status, not the bare exit code: exit code 1
  // arrives as 256 on Linux. Compare it only with 0.
  run.status = pclose(pipe);
  return run;
}

std::vector<char> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Same(const rm::Vector& a, const rm::Vector& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(const rm::Color& a, const rm::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

void ExpectSameMesh(const rm::MeshData& packed, const rm::MeshData& direct) {
  // Sizes are settled first because the loops below index packed by direct's counts. A failed
  // ASSERT leaves only this helper, so the caller goes on to the next mesh.
  ASSERT_EQ(packed.vertices.size(), direct.vertices.size());
  ASSERT_EQ(packed.faces.size(), direct.faces.size());
  ASSERT_EQ(packed.groups.size(), direct.groups.size());
  ASSERT_EQ(packed.vertex_colors.size(), direct.vertex_colors.size());
  // Two empty meshes would otherwise compare equal and prove nothing.
  EXPECT_FALSE(direct.faces.empty());
  for (std::size_t i = 0; i < direct.vertices.size(); ++i) {
    const rm::MeshVertex& a = packed.vertices[i];
    const rm::MeshVertex& b = direct.vertices[i];
    ASSERT_TRUE(Same(a.position, b.position) && Same(a.normal, b.normal) && a.u == b.u &&
                a.v == b.v)
        << "vertex " << i;
  }
  for (std::size_t i = 0; i < direct.faces.size(); ++i) {
    ASSERT_EQ(packed.faces[i].v, direct.faces[i].v) << "face " << i;
    ASSERT_EQ(packed.faces[i].group, direct.faces[i].group) << "face " << i;
  }
  for (std::size_t i = 0; i < direct.groups.size(); ++i) {
    const rm::MeshGroup& a = packed.groups[i];
    const rm::MeshGroup& b = direct.groups[i];
    EXPECT_TRUE(Same(a.diffuse, b.diffuse) && Same(a.specular, b.specular) &&
                Same(a.emissive, b.emissive) && a.power == b.power)
        << "group " << i;
    EXPECT_EQ(a.texture_file, b.texture_file) << "group " << i;
  }
  for (std::size_t i = 0; i < direct.vertex_colors.size(); ++i) {
    ASSERT_TRUE(Same(packed.vertex_colors[i], direct.vertex_colors[i])) << "vertex colour " << i;
  }
}

class MeshPack : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pondix-mesh-pack-XXXXXX";
    // mkdtemp overwrites the X's in place, so pattern has to be a writable array and is copied to
    // out_ only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    out_ = pattern;
  }
  void TearDown() override { fs::remove_all(out_); }
  fs::path out_;
};

TEST_F(MeshPack, EveryArtMeshReadsBackAsTheImporterReadsIt) {
  std::vector<fs::path> meshes;
  std::string arguments = out_.string();
  for (const auto& entry : fs::directory_iterator(PONDIX_BIN_DIR)) {
    if (entry.path().extension() != ".x") continue;
    meshes.push_back(entry.path());
    arguments += " " + entry.path().string();
  }
  ASSERT_GE(meshes.size(), 20u) << "the art build's meshes are missing from " << PONDIX_BIN_DIR;
  const PackerRun run = RunPacker(arguments);
  ASSERT_EQ(run.status, 0) << run.output;

  rm::XFileImporter importer(PONDIX_MESH_READER);
  for (const fs::path& mesh : meshes) {
    SCOPED_TRACE(mesh.filename().string());
    const fs::path packed = out_ / (mesh.filename().string() + ".mesh");
    ExpectSameMesh(rm::DecodeMeshData(ReadAll(packed), packed.string()),
                   importer.Import(mesh.string()));
  }
}

TEST_F(MeshPack, AFileTheImporterRefusesFailsTheTool) {
  const fs::path bad = out_ / "broken.x";
  // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
  // file closed before the tool opens it.
  std::ofstream(bad) << "xof 0303txt 0032\nMesh { 3; 0.0; broken";
  const PackerRun run = RunPacker(out_.string() + " " + bad.string());
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("broken.x"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(out_ / "broken.x.mesh"));
  EXPECT_NE(RunPacker(out_.string()).status, 0) << "no files given";
}

}  // namespace
