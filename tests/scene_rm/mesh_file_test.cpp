#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/mesh_data_codec.h"
#include "game/scene/rm/packed_mesh_importer.h"
#include "game/scene/rm/x_file_reader.h"

namespace {

using rm::Vector;

class MeshFileTest : public ::testing::Test {
 protected:
  // Textures named by .x files are read from the current directory.
  void SetUp() override { ASSERT_EQ(chdir(RM_FIXTURES), 0); }
  rm::Direct3DRM d3drm{PONDIX_MESH_READER};
};

std::vector<Vector> Corners(const rm::MeshData& data, const rm::MeshFace& face) {
  std::vector<Vector> corners;
  for (auto index : face.v) corners.push_back(data.vertices[index].position);
  return corners;
}

// Every coordinate of the fixture differs, so a negated axis, a reversed face or a flipped
// texture coordinate shows, in the text and in the binary form of the file alike.
TEST_F(MeshFileTest, KeepsTheFilesCoordinatesWindingAndMaterials) {
  for (const char* file : {"asym.x", "asym_binary.x"}) {
    SCOPED_TRACE(file);
    auto mesh = d3drm.CreateMeshBuilder();
    mesh->LoadFromFile(file);
    const rm::MeshData& data = mesh->Data();
    ASSERT_EQ(data.faces.size(), 2u);
    const std::vector<Vector> first = {{1, 2, 3}, {4, 5, 6}, {-7, 8, 9.5f}};
    const std::vector<Vector> second = {{1, 2, 3}, {-7, 8, 9.5f}, {0.5f, -1.5f, 2.5f}};
    EXPECT_EQ(Corners(data, data.faces[0]), first);
    EXPECT_EQ(Corners(data, data.faces[1]), second);

    const rm::MeshVertex& corner = data.vertices[data.faces[1].v[2]];
    EXPECT_FLOAT_EQ(corner.u, 0.25f);
    EXPECT_FLOAT_EQ(corner.v, 0.75f);
    const rm::MeshVertex& tilted = data.vertices[data.faces[0].v[0]];
    EXPECT_NEAR(tilted.normal.x, 0.6f, 1e-6f);
    EXPECT_NEAR(tilted.normal.z, -0.8f, 1e-6f);

    ASSERT_EQ(data.groups.size(), 2u);
    const rm::MeshGroup& red = data.groups[data.faces[0].group];
    EXPECT_EQ(red.diffuse, (rm::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(red.power, 5);
    EXPECT_EQ(red.specular, (rm::Color{0.5f, 0.25f, 0.125f, 1}));
    EXPECT_EQ(red.emissive, (rm::Color{0, 0.1f, 0.2f, 1}));
    EXPECT_EQ(red.texture, nullptr);
    const rm::MeshGroup& glass = data.groups[data.faces[1].group];
    EXPECT_FLOAT_EQ(glass.diffuse.a, 0.5f);
    EXPECT_EQ(glass.texture_file, "checker.bmp");
    ASSERT_NE(glass.texture, nullptr);
    EXPECT_EQ(glass.texture->Width(), 2);
  }
}

TEST_F(MeshFileTest, FrameTransformsPlaceTheMesh) {
  auto mesh = d3drm.CreateMeshBuilder();
  mesh->LoadFromFile("framed.x");
  const rm::Box box = mesh->GetBox();
  EXPECT_EQ(box.min, (Vector{10, 20, 31}));
  EXPECT_EQ(box.max, (Vector{11, 21, 31}));
  // No material: white faces; no normals: computed toward the front of the clockwise face.
  const rm::MeshData& data = mesh->Data();
  EXPECT_EQ(data.groups.at(0).diffuse, (rm::Color{1, 1, 1, 1}));
  EXPECT_NEAR(data.vertices.at(0).normal.z, 1.0f, 1e-6f);
}

TEST_F(MeshFileTest, ScaleMeshMultipliesAndAccumulates) {
  auto mesh = d3drm.CreateMeshBuilder();
  mesh->LoadFromFile("cube.x");
  const auto version = mesh->GeometryVersion();
  mesh->ScaleMesh(1.2f, 1.2f, 1.2f);
  mesh->ScaleMesh(3, 3, 3);
  rm::Box box = mesh->GetBox();
  EXPECT_NEAR(box.max.x, 3.6f, 1e-5f);
  EXPECT_NEAR(box.min.y, -3.6f, 1e-5f);
  EXPECT_GT(mesh->GeometryVersion(), version);

  // The squash: flattened in y, widened in x and z, frame after frame; normals stay unit.
  mesh->LoadFromFile("cube.x");
  for (int i = 0; i < 51; ++i) mesh->ScaleMesh(1.005f, 0.9f, 1.005f);
  box = mesh->GetBox();
  EXPECT_NEAR(box.max.y, std::pow(0.9f, 51), 1e-6f);
  EXPECT_NEAR(box.max.x, std::pow(1.005f, 51), 1e-4f);
  for (const rm::MeshVertex& v : mesh->Data().vertices) {
    EXPECT_NEAR(v.normal.x * v.normal.x + v.normal.y * v.normal.y + v.normal.z * v.normal.z, 1,
                1e-5f);
  }
  // A reload replaces the flattened content.
  mesh->LoadFromFile("cube.x");
  mesh->ScaleMesh(0.03f, 0.03f, 0.03f);
  EXPECT_NEAR(mesh->GetBox().max.y, 0.03f, 1e-7f);
}

TEST_F(MeshFileTest, ReloadReplacesContentTextureAndMaterial) {
  auto mesh = d3drm.CreateMeshBuilder();
  mesh->LoadFromFile("cube.x");
  mesh->SetMaterial(d3drm.CreateMaterial(1));
  mesh->LoadFromFile("asym.x");
  EXPECT_EQ(mesh->GetFaceCount(), 2);
  EXPECT_EQ(mesh->GetMaterial(), nullptr);
  EXPECT_EQ(mesh->File(), "asym.x");
}

TEST_F(MeshFileTest, SetTextureActsOnEveryFaceOfEveryFrameShowingTheBuilder) {
  auto scene = d3drm.CreateFrame(nullptr);
  auto mesh = d3drm.CreateMeshBuilder();
  mesh->LoadFromFile("asym.x");
  auto left = d3drm.CreateFrame(scene);
  auto right = d3drm.CreateFrame(scene);
  left->AddVisual(mesh);
  right->AddVisual(mesh);
  auto red = d3drm.LoadTexture("red.bmp");
  left->GetVisual(0)->SetTexture(red);
  for (const rm::MeshGroup& group : right->GetVisual(0)->Data().groups) {
    EXPECT_EQ(group.texture, red);
  }
  right->GetVisual(0)->SetTexture(nullptr);
  for (const rm::MeshGroup& group : left->GetVisual(0)->Data().groups) {
    EXPECT_EQ(group.texture, nullptr);
  }
}

// Every bad file gives an rm::Error naming the file and the cause, and leaves the old content.
TEST_F(MeshFileTest, BadFilesRaiseClearErrors) {
  struct Case {
    const char* file;
    const char* cause;
  };
  const std::vector<Case> cases = {
      {"missing.x", "No such file"},
      {"truncated.x", "malformed"},
      {"bad_index.x", "vertex that does not exist"},
      {"checker.bmp", "malformed"},
      {"missing_texture.x", "nowhere.bmp"},
      {"huge_count.x", "larger than any count"},
      // The importer itself fails on this one; the process goes on.
      {"lost_material.x", "the reader"},
      {".", "cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto mesh = d3drm.CreateMeshBuilder();
    mesh->LoadFromFile("cube.x");
    try {
      mesh->LoadFromFile(c.file);
      ADD_FAILURE() << "no error";
    } catch (const rm::Error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(std::string("'") + c.file + "'"), std::string::npos) << message;
      EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
    EXPECT_EQ(mesh->GetFaceCount(), 12);
  }
}

// Files read ahead load exactly as they would have been loaded directly, failures included: a
// crash of the reader on one of them touches neither the files read before it nor those after,
// and a file not read ahead loads meanwhile.
TEST_F(MeshFileTest, FilesReadAheadLoadAsTheyWouldDirectly) {
  const std::vector<std::string> ahead = {"asym.x",    "truncated.x",   "cube.x", "lost_material.x",
                                          "missing.x", "asym_binary.x", "cube.x"};
  rm::Direct3DRM direct{PONDIX_MESH_READER};
  d3drm.PrefetchMeshes(ahead);
  std::vector<std::string> loads = ahead;
  loads.insert(loads.begin() + 2, "framed.x");
  for (const std::string& file : loads) {
    SCOPED_TRACE(file);
    auto read_ahead = d3drm.CreateMeshBuilder();
    auto read_now = direct.CreateMeshBuilder();
    std::string error_ahead, error_now;
    try {
      read_ahead->LoadFromFile(file);
    } catch (const rm::Error& error) {
      error_ahead = error.what();
    }
    try {
      read_now->LoadFromFile(file);
    } catch (const rm::Error& error) {
      error_now = error.what();
    }
    EXPECT_EQ(error_ahead, error_now);
    const rm::MeshData& a = read_ahead->Data();
    const rm::MeshData& b = read_now->Data();
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) {
      EXPECT_EQ(a.vertices[i].position, b.vertices[i].position);
      EXPECT_EQ(a.vertices[i].normal, b.vertices[i].normal);
    }
    ASSERT_EQ(a.faces.size(), b.faces.size());
    for (size_t i = 0; i < a.faces.size(); ++i) EXPECT_EQ(a.faces[i].v, b.faces[i].v);
    EXPECT_EQ(a.groups.size(), b.groups.size());
  }
  const auto& reader = dynamic_cast<const rm::XFileImporter&>(d3drm.Importer());
  EXPECT_EQ(reader.PrefetchServed(), static_cast<int>(ahead.size()));
  EXPECT_EQ(reader.PrefetchWaiting(), 0);
}

// The processes this process has started and not yet collected.
std::set<pid_t> Children() {
  std::set<pid_t> children;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream listed(task.path() / "children");
    for (pid_t child = 0; listed >> child;) children.insert(child);
  }
  return children;
}

// A text mesh of a strip of `vertices` vertices: large enough to keep the reader busy a while.
void WriteStrip(const std::filesystem::path& file, int vertices) {
  std::ofstream out(file);
  out << "xof 0302txt 0064\nMesh {\n " << vertices << ";\n";
  for (int i = 0; i < vertices; ++i) {
    out << " " << i / 2 << ";" << i % 2 << ";" << (i % 7) * 0.5 << ";"
        << (i + 1 < vertices ? "," : ";") << "\n";
  }
  out << " " << vertices - 2 << ";\n";
  for (int i = 0; i + 2 < vertices; ++i) {
    out << " 3;" << i << "," << i + 1 << "," << i + 2 << ";" << (i + 3 < vertices ? "," : ";")
        << "\n";
  }
  out << "}\n";
}

// An importer destroyed while its read-ahead thread has the reader at work ends in order: the
// thread is joined, the reader process collected, nothing is left running.
TEST(MeshReadAheadTest, DestroyingTheImporterWhileItReadsAheadEndsInOrder) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pondix-strip-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path big = folder / "strip.x";
  WriteStrip(big, 200000);

  const std::set<pid_t> before = Children();
  auto importer = std::make_unique<rm::XFileImporter>(PONDIX_MESH_READER);
  std::set<pid_t> readers = Children();
  for (pid_t child : before) readers.erase(child);
  ASSERT_EQ(readers.size(), 1u);

  importer->Prefetch({big.string(), big.string(), big.string(), big.string()});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!importer->PrefetchImporting() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(importer->PrefetchImporting());
  importer.reset();

  EXPECT_EQ(kill(*readers.begin(), 0), -1) << "the reader was left running or uncollected";
  EXPECT_EQ(Children(), before);
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// The browser's meshes: a .x file read by the reader program and packed as mesh data reads back
// as the same mesh, textures included; a missing or cut-off packed file is an error naming the .x.
TEST_F(MeshFileTest, PackedMeshDataReadsBackAsTheFile) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("packed_mesh_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (const char* file : {"asym.x", "checker_quad.x"}) {
    SCOPED_TRACE(file);
    auto reader = std::make_shared<rm::XFileImporter>(PONDIX_MESH_READER);
    const rm::MeshData direct = rm::ReadXFile(file, *reader);
    const std::vector<char> bytes = rm::EncodeMeshData(reader->Import(file));
    const std::string packed = (folder / file).string();
    std::ofstream(packed + rm::kPackedMeshSuffix, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::filesystem::copy_file(file, folder / file);  // not read: only its packed data is

    rm::PackedMeshImporter importer;
    const rm::MeshData read = rm::ReadXFile(packed, importer);
    ASSERT_EQ(read.vertices.size(), direct.vertices.size());
    for (size_t i = 0; i < read.vertices.size(); ++i) {
      EXPECT_EQ(read.vertices[i].position, direct.vertices[i].position);
      EXPECT_EQ(read.vertices[i].normal, direct.vertices[i].normal);
    }
    ASSERT_EQ(read.faces.size(), direct.faces.size());
    for (size_t i = 0; i < read.faces.size(); ++i) EXPECT_EQ(read.faces[i].v, direct.faces[i].v);
    ASSERT_EQ(read.groups.size(), direct.groups.size());
    for (size_t i = 0; i < read.groups.size(); ++i) {
      EXPECT_EQ(read.groups[i].texture_file, direct.groups[i].texture_file);
      EXPECT_EQ(read.groups[i].texture != nullptr, direct.groups[i].texture != nullptr);
    }

    std::filesystem::resize_file(packed + rm::kPackedMeshSuffix, bytes.size() / 2);
    for (const std::string& broken : {packed, (folder / "missing.x").string()}) {
      try {
        importer.Import(broken);
        ADD_FAILURE() << broken << " was read";
      } catch (const rm::Error& error) {
        EXPECT_NE(std::string(error.what()).find(broken), std::string::npos) << error.what();
      }
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
