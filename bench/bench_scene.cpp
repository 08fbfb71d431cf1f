/*
 * Generates a repeatable test scene: it writes a striped texture, a ground and 39 balls as files
 * into a folder, then loads them back through the Direct3DRM interface. The files name each other
 * without a path, so the working directory is switched to the folder for loading and put back
 * afterwards. The loaded meshes are hung on frames under one root, together with lights and a
 * camera, and the totals are taken from the finished scene.
 */
#include "bench_scene.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979;

// A 24-bit .bmp of soft stripes, rows stored bottom-up as the format wants.
void WriteStripes(const std::filesystem::path& file, int size) {
  // Rows get no padding, though the format aligns them to 4 bytes, so `size` must be a multiple of
  // 4; 128 gives 384 bytes a row.
  const int row_bytes = size * 3;
  const int image_bytes = row_bytes * size;
  std::ofstream out(file, std::ios::binary);
  auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  out.write("BM", 2);
  // The pixels start after 54 bytes of headers, 14 for the file and 40 for the image. The integers
  // go out in the host's byte order, which has to be little-endian for a .bmp.
  u32(54 + image_bytes);
  u32(0);
  u32(54);
  u32(40);
  u32(size);
  u32(size);
  u16(1);
  u16(24);
  u32(0);
  u32(image_bytes);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The wave repeats every 32 pixels across and every 16 up, so a 128-pixel picture tiles
      // without a seam.
      const double wave = 0.5 + 0.5 * std::sin((x + 2 * y) * 2 * kPi / 32);
      const char bgr[3] = {static_cast<char>(60 + 80 * wave), static_cast<char>(120 + 100 * wave),
                           static_cast<char>(40 + 60 * wave)};
      out.write(bgr, 3);
    }
  }
}

// A ball of rings x segments quads (two triangles each), wound clockwise seen from outside.
std::string Ball(int rings, int segments, double r, double g, double b, double alpha,
                 const char* texture) {
  std::ostringstream x;
  x << "xof 0302txt 0064\nMesh {\n " << (rings + 1) * (segments + 1) << ";\n";
  for (int i = 0; i <= rings; ++i) {
    // The last column repeats the first one's positions, so that the texture coordinate can run on
    // to 2 at the seam instead of jumping back to 0. With 10 rings and 16 segments this makes 11 *
    // 17 = 187 vertices.
    for (int j = 0; j <= segments; ++j) {
      const double theta = kPi * i / rings, phi = 2 * kPi * j / segments;
      x << " " << std::sin(theta) * std::cos(phi) << ";" << std::cos(theta) << ";"
        << std::sin(theta) * std::sin(phi) << ";" << (i == rings && j == segments ? ";\n" : ",\n");
    }
  }
  const int faces = rings * segments * 2;
  // Each quad a, b2 / c, d as two triangles clockwise seen from outside.
  auto write_faces = [&x, rings, segments, faces](const char* indent) {
    int written = 0;
    for (int i = 0; i < rings; ++i) {
      for (int j = 0; j < segments; ++j) {
        // Rows are segments + 1 vertices apart: with 16 segments, i = 1 and j = 2 give a = 19, b2
        // = 20, c = 36, d = 37.
        const int a = i * (segments + 1) + j, b2 = a + 1, c = a + segments + 1, d = c + 1;
        x << indent << "3;" << a << "," << c << "," << d << ";,\n";
        written += 2;
        // `faces` is even and `written` grows by two, so the list can end only on a quad's second
        // triangle; the first one's separator is fixed.
        x << indent << "3;" << a << "," << d << "," << b2 << ";"
          << (written == faces ? ";\n" : ",\n");
      }
    }
  };
  x << " " << faces << ";\n";
  write_faces(" ");
  // Normals equal the positions on a unit ball.
  x << " MeshNormals {\n  " << (rings + 1) * (segments + 1) << ";\n";
  for (int i = 0; i <= rings; ++i) {
    for (int j = 0; j <= segments; ++j) {
      const double theta = kPi * i / rings, phi = 2 * kPi * j / segments;
      x << "  " << std::sin(theta) * std::cos(phi) << ";" << std::cos(theta) << ";"
        << std::sin(theta) * std::sin(phi) << ";" << (i == rings && j == segments ? ";\n" : ",\n");
    }
  }
  x << "  " << faces << ";\n";
  // The normals were written in the same order as the positions, so the same indices serve both
  // lists.
  write_faces("  ");
  x << " }\n MeshTextureCoords {\n  " << (rings + 1) * (segments + 1) << ";\n";
  for (int i = 0; i <= rings; ++i) {
    for (int j = 0; j <= segments; ++j) {
      x << "  " << 2.0 * j / segments << ";" << 1.0 * i / rings << ";"
        << (i == rings && j == segments ? ";\n" : ",\n");
    }
  }
  x << " }\n MeshMaterialList {\n  1;\n  " << faces << ";\n";
  for (int f = 0; f < faces; ++f) x << "  0" << (f + 1 == faces ? ";;\n" : ",\n");
  x << "  Material {\n   " << r << ";" << g << ";" << b << ";" << alpha << ";;\n   8;\n"
    << "   0.2;0.2;0.2;;\n   0;0;0;;\n";
  if (texture != nullptr) x << "   TextureFilename { \"" << texture << "\"; }\n";
  x << "  }\n }\n}\n";
  return x.str();
}

// A square of 160 by 160 units at height 0. Both triangles share one upward normal, and texture
// coordinates up to 8 repeat the stripes eight times each way.
std::string Ground() {
  return "xof 0302txt 0064\nMesh {\n 4;\n -80;0;80;,\n 80;0;80;,\n 80;0;-80;,\n -80;0;-80;;\n"
         " 2;\n 3;0,1,2;,\n 3;0,2,3;;\n MeshNormals {\n  1;\n  0;1;0;;\n  2;\n  3;0,0,0;,\n"
         "  3;0,0,0;;\n }\n MeshTextureCoords {\n  4;\n  0;0;,\n  8;0;,\n  8;8;,\n  0;8;;\n }\n"
         " MeshMaterialList {\n  1;\n  2;\n  0,\n  0;;\n  Material {\n   1;1;1;1;;\n   0;\n"
         "   0;0;0;;\n   0;0;0;;\n   TextureFilename { \"stripes.bmp\"; }\n  }\n }\n}\n";
}

}  // namespace

BenchScene BuildBenchScene(rm::Direct3DRM& d3drm, const std::filesystem::path& folder) {
  WriteStripes(folder / "stripes.bmp", 128);
  std::ofstream(folder / "ground.x") << Ground();
  for (int i = 0; i < 39; ++i) {
    const bool textured = i % 3 == 0;
    // Balls 5, 18 and 31 are translucent; 18 is textured as well, being a multiple of 3.
    const double alpha = i % 13 == 5 ? 0.6 : 1.0;
    // The stream is a temporary, so each file is closed at the end of its statement, before
    // anything loads it.
    std::ofstream(folder / ("ball" + std::to_string(i) + ".x"))
        << Ball(10 + i % 4, 16, 0.3 + 0.017 * i, 0.9 - 0.02 * i, 0.4, alpha,
                textured ? "stripes.bmp" : nullptr);
  }
  // The switch comes after the writing because `folder` may be relative and would then no longer
  // resolve.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);

  BenchScene scene;
  scene.root = d3drm.CreateFrame(nullptr);
  scene.root->SetSceneBackgroundRGB(0.7f, 0.7f, 0.7f);
  scene.root->AddLight(d3drm.CreateLightRGB(rm::kLightAmbient, 0.5f, 0.5f, 0.5f));
  auto sun = d3drm.CreateFrame(scene.root);
  sun->SetOrientation(nullptr, 0.3f, -1, 0.5f, 0, 1, 0);
  sun->AddLight(d3drm.CreateLightRGB(rm::kLightDirectional, 0.7f, 0.7f, 0.7f));

  std::vector<std::shared_ptr<rm::MeshBuilder>> meshes;
  auto ground = d3drm.CreateMeshBuilder();
  ground->LoadFromFile("ground.x");
  d3drm.CreateFrame(scene.root)->AddVisual(ground);
  meshes.push_back(ground);
  for (int i = 0; i < 39; ++i) {
    auto mesh = d3drm.CreateMeshBuilder();
    mesh->LoadFromFile("ball" + std::to_string(i) + ".x");
    mesh->ScaleMesh(1.2f, 1, 1.2f);
    meshes.push_back(mesh);
  }
  // 59 more frames in rows in front of the camera; the first 39 show each ball once, the rest
  // share them.
  for (int i = 0; i < 59; ++i) {
    auto frame = d3drm.CreateFrame(scene.root);
    frame->SetPosition(nullptr, static_cast<float>((i % 10) * 4 - 18), 1.5f,
                       static_cast<float>(-(i / 10) * 5 - 4));
    // Entry 0 is the ground, hence the 1: frame 38 shows the last ball and frame 39 starts again
    // with the first, so 20 balls appear twice.
    frame->AddVisual(meshes[1 + i % 39]);
    scene.movers.push_back(frame);
  }
  scene.camera = d3drm.CreateFrame(scene.root);
  scene.camera->SetPosition(nullptr, 0, 12, 12);
  auto target = d3drm.CreateFrame(scene.root);
  target->SetPosition(nullptr, 0, 0, -12);
  // Both frames must have their positions by now, since the direction is worked out from them.
  scene.camera->LookAt(target, nullptr, rm::Frame::kNoRoll);

  std::filesystem::current_path(previous);
  scene.mesh_count = static_cast<int>(meshes.size());
  // Counting goes by frame, not by mesh, so a ball shown by two frames adds its triangles twice,
  // while mesh_count holds it once.
  for (const auto& frame : scene.root->GetChildren()) {
    for (const auto& mesh : frame->GetVisuals()) scene.triangle_count += mesh->GetFaceCount();
  }
  return scene;
}
