#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/gl_program.h"
#include "game/scene/rm/offscreen_context.h"
#include "tests/scene_rm/keep_gl_driver_loaded.h"

namespace {

using rm::Frame;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

// A scene drawn by a real GL device through Mesa's software renderer.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(RM_FIXTURES), 0);
    context = std::make_unique<rm::OffscreenContext>(kWidth, kHeight, false);
    KeepGlDriverLoaded();
    device = d3drm.CreateDeviceFromClipper(context->Presenter(), kWidth, kHeight);
    scene = d3drm.CreateFrame(nullptr);
    camera = d3drm.CreateFrame(scene);
    viewport = d3drm.CreateViewport(device, camera, 0, 0, kWidth, kHeight);
    viewport->SetBack(2000);
    scene->SetSceneBackgroundRGB(0.2f, 0.4f, 0.6f);
  }
  void TearDown() override {
    viewport.reset();
    device.reset();
    context.reset();
  }

  std::shared_ptr<rm::MeshBuilder> Load(const char* file) {
    auto mesh = d3drm.CreateMeshBuilder();
    mesh->LoadFromFile(file);
    return mesh;
  }
  // A frame under parent at (x, y, z), turned about y, showing mesh.
  std::shared_ptr<Frame> Show(const std::shared_ptr<rm::MeshBuilder>& mesh, float x, float y,
                              float z, float turn = 0,
                              const std::shared_ptr<Frame>& parent = nullptr) {
    auto frame = d3drm.CreateFrame(parent ? parent : scene);
    frame->AddRotation(Frame::kReplace, 0, 1, 0, turn);
    frame->SetPosition(nullptr, x, y, z);
    frame->AddVisual(mesh);
    return frame;
  }
  void Ambient(float level) {
    scene->AddLight(d3drm.CreateLightRGB(rm::kLightAmbient, level, level, level));
  }
  // A directional light on its own frame, shining along the frame's +z turned by turn about y.
  std::shared_ptr<Frame> Sun(float level, float turn) {
    auto frame = d3drm.CreateFrame(scene);
    frame->AddRotation(Frame::kReplace, 0, 1, 0, turn);
    auto light = d3drm.CreateLightRGB(rm::kLightDirectional, level, level, level);
    light->SetRange(1000);
    frame->AddLight(light);
    return frame;
  }
  void Draw() {
    viewport->Clear(7);
    viewport->Render(scene);
    pixels = device->ReadPixels();
    device->Update();
  }
  Rgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
      ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the image";
      return {-1, -1, -1};
    }
    const std::uint8_t* p = pixels.data() + (static_cast<size_t>(y) * kWidth + x) * 4;
    return {p[0], p[1], p[2]};
  }
  // Writes the last image as a PPM picture when RM_SNAPSHOT_DIR names a folder.
  void Snapshot(const std::string& name) const {
    const char* folder = std::getenv("RM_SNAPSHOT_DIR");
    if (folder == nullptr) return;
    std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (size_t i = 0; i < pixels.size(); i += 4)
      out.write(reinterpret_cast<const char*>(&pixels[i]), 3);
  }

  rm::Direct3DRM d3drm{PONDIX_MESH_READER};
  std::unique_ptr<rm::OffscreenContext> context;
  std::shared_ptr<rm::Device> device;
  std::shared_ptr<Frame> scene, camera;
  std::shared_ptr<rm::Viewport> viewport;
  std::vector<std::uint8_t> pixels;
};

void ExpectColor(const Rgb& actual, const Rgb& expected, int tolerance = 3) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

constexpr float kQuarter = 1.5707964f;

// A textured cube turned 45 degrees shows two faces; the one toward the light is the brighter,
// and swapping the light's side swaps them.
TEST_F(RenderTest, LitTexturedCubeOnTheBackground) {
  Ambient(0.3f);
  auto sun = Sun(0.7f, kQuarter);  // shining along +x: lights faces turned toward -x
  Show(Load("cube.x"), 0, 0, 6, 0.7853982f);
  Draw();
  Snapshot("cube");
  ExpectColor(At(2, 2), {51, 102, 153});
  ExpectColor(At(kWidth - 3, kHeight - 3), {51, 102, 153});
  const int left_x = kWidth / 2 - 12, right_x = kWidth / 2 + 12, y = kHeight / 2;
  const Rgb left_lit = At(left_x, y), right_dark = At(right_x, y);

  sun->AddRotation(Frame::kReplace, 0, 1, 0, -kQuarter);  // now along -x
  Draw();
  const Rgb left_dark = At(left_x, y), right_lit = At(right_x, y);
  EXPECT_GT(left_lit.Sum(), left_dark.Sum() * 2);
  EXPECT_GT(right_lit.Sum(), right_dark.Sum() * 2);
  // Texture colours show: the bricks are reddish.
  EXPECT_GT(left_lit.r, left_lit.b);
}

// Every directional light adds its share, however many the scene holds from frame to frame; a
// quad facing the camera gets a light shining straight onto it in full and one at 60 degrees by
// half.
TEST_F(RenderTest, EachDirectionalLightAddsItsShare) {
  Ambient(0.1f);
  Show(Load("white_quad.x"), 0, 0, 4);
  const Rgb lit_by[] = {{26, 26, 26}, {128, 128, 128}, {179, 179, 179}};
  std::vector<std::shared_ptr<Frame>> suns;
  for (int count = 0; count <= 2; ++count) {
    SCOPED_TRACE(count);
    if (count == 1) suns.push_back(Sun(0.4f, 0));                 // along +z, onto the front
    if (count == 2) suns.push_back(Sun(0.4f, 2 * kQuarter / 3));  // 60 degrees off
    Draw();
    ExpectColor(At(kWidth / 2, kHeight / 2), lit_by[count]);
  }
  suns.back()->DeleteLight(suns.back()->GetLights().front());
  Draw();
  ExpectColor(At(kWidth / 2, kHeight / 2), lit_by[1]);
}

// Vertex normals leaning left and right: Gouraud shades across the quad, flat does not.
TEST_F(RenderTest, FlatShadingDiffersFromGouraud) {
  Ambient(0.2f);
  Sun(0.8f, kQuarter);
  Show(Load("smooth_quad.x"), 0, 0, 3);
  const int left = kWidth / 2 - 25, right = kWidth / 2 + 25, y = kHeight / 2;

  Draw();
  EXPECT_GT(At(left, y).Sum() - At(right, y).Sum(), 150);

  device->SetQuality(rm::kQualityFlat);
  Draw();
  ExpectColor(At(left, y), At(right, y), 1);
  ExpectColor(At(left, y), {51, 51, 51});

  // Lighting off: the face colour as it is.
  device->SetQuality(rm::kFillSolid | rm::kShadeGouraud);
  Draw();
  ExpectColor(At(left, y), {255, 255, 255});
}

// A 2x2 black and white checker filling the view: nearest gives pure texels, bilinear blends.
TEST_F(RenderTest, NearestAndBilinearTextureQuality) {
  Ambient(1);
  auto quad = Load("checker_quad.x");
  Show(quad, 0, 0, 1.5f);
  auto blended_pixels = [this] {
    int count = 0;
    for (int x = 0; x < kWidth; ++x) {
      const int v = At(x, kHeight / 2 - 10).g;
      if (v > 40 && v < 215) ++count;
    }
    return count;
  };
  Draw();
  EXPECT_EQ(blended_pixels(), 0);
  ExpectColor(At(kWidth / 4, kHeight / 4), {255, 255, 255}, 1);
  ExpectColor(At(3 * kWidth / 4, kHeight / 4), {0, 0, 0}, 1);

  device->SetTextureQuality(1);
  Draw();
  EXPECT_GT(blended_pixels(), kWidth / 4);

  // The texture's own smoothing option asks for bilinear whatever the device says.
  device->SetTextureQuality(0);
  quad->Data().groups.at(0).texture->SetSmoothing(1);
  Draw();
  EXPECT_GT(blended_pixels(), kWidth / 4);
}

// See-through faces are drawn after the opaque ones, whatever the order of the scene.
TEST_F(RenderTest, TranslucentFacesBlendOverOpaqueOnesBehind) {
  Ambient(1);
  Show(Load("glass_quad.x"), 0, 0, 3);  // attached first, in front
  Show(Load("blue_quad.x"), 0, 0, 4);
  Show(Load("glass_quad.x"), 2, 0, 3);  // its right part over the background only
  Draw();
  ExpectColor(At(kWidth / 2, kHeight / 2), {128, 0, 128}, 3);
  // x = 1.5 at distance 3, where the view's half-width is 2.
  ExpectColor(At(kWidth / 2 + 3 * kWidth / 8, kHeight / 2), {(255 + 51) / 2, 102 / 2, 153 / 2}, 3);
}

// Faces are seen from the side they are wound clockwise on; turned away they vanish.
TEST_F(RenderTest, BackFacesAreCulled) {
  Ambient(1);
  auto quad = Load("white_quad.x");
  auto frame = Show(quad, 0, 0, 3);
  Draw();
  ExpectColor(At(kWidth / 2, kHeight / 2), {255, 255, 255});
  frame->AddRotation(Frame::kBefore, 0, 1, 0, 2 * kQuarter);
  Draw();
  ExpectColor(At(kWidth / 2, kHeight / 2), {51, 102, 153});
}

// The camera looks along +z, x to the right, y up; at distance 2 the view spans y -1..1 and
// x -1.333..1.333 on a 4:3 viewport.
TEST_F(RenderTest, OverlaysOnTheCameraLandWhereTheViewingConventionSays) {
  Ambient(1);
  auto marker = Load("white_quad.x");
  marker->ScaleMesh(0.04f, 0.04f, 0.04f);
  camera->SetPosition(nullptr, 5, 3, -20);
  camera->AddRotation(Frame::kReplace, 0, 1, 0, 2.0f);  // wherever the camera looks
  Show(marker, 1.2f, 0.9f, 2, 0, camera);               // right, top
  Show(marker, -1.2f, -0.9f, 2, 0, camera);             // left, bottom
  Draw();
  auto column = [](float x) { return static_cast<int>((1 + x / (4.0f / 3.0f)) / 2 * kWidth); };
  auto row = [](float y) { return static_cast<int>((1 - y) / 2 * kHeight); };
  ExpectColor(At(column(1.2f), row(0.9f)), {255, 255, 255});
  ExpectColor(At(column(-1.2f), row(-0.9f)), {255, 255, 255});
  ExpectColor(At(column(-1.2f), row(0.9f)), {51, 102, 153});
  ExpectColor(At(column(1.2f), row(-0.9f)), {51, 102, 153});
}

TEST_F(RenderTest, ReTexturingASharedBuilderChangesEveryFrameShowingIt) {
  Ambient(1);
  auto shared = Load("red_quad.x");
  Show(shared, -2, 0, 5);
  Show(shared, 2, 0, 5);
  const int left = kWidth / 2 - 40, right = kWidth / 2 + 40, y = kHeight / 2;
  Draw();
  ExpectColor(At(left, y), {255, 0, 0});
  ExpectColor(At(right, y), {255, 0, 0});
  shared->SetTexture(d3drm.LoadTexture("clouds.bmp"));
  Draw();
  ExpectColor(At(left, y), {200, 100, 50});
  ExpectColor(At(right, y), {200, 100, 50});
}

// Frames showing one opaque mesh are drawn in one call, each copy in its own place and turned its
// own way (the light shows the turn): the picture is the one the copies make drawn one by one. A
// mesh with see-through faces is drawn copy by copy, and more copies than one call places take
// more calls.
TEST_F(RenderTest, CopiesOfOneMeshAreDrawnTogetherEachInItsOwnPlace) {
  Ambient(0.3f);
  Sun(0.7f, kQuarter);
  struct Place {
    float x, y, z, turn;
  };
  struct Case {
    const char* file;
    std::vector<Place> places;
    int calls;
  };
  std::vector<Place> grid;  // more copies than one instanced call places
  for (int i = 0; i < rm::kMaxInstances + 2; ++i)
    grid.push_back(
        {-6.25f + 2.5f * float(i % 6), -2.5f + 2.5f * float(i / 6), 20, 0.04f * float(i)});
  const std::vector<Case> cases = {
      {"cube.x", {{-4, 0, 12, 0.3f}, {0, 0.6f, 12, 0.9f}, {4, -0.6f, 12, -0.6f}}, 1},
      {"white_quad.x", grid, 2},
      {"glass_quad.x", {{-1.5f, 0, 5, 0}, {1.5f, 0, 5, 0.4f}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto mesh = Load(c.file);
    Draw();
    const std::vector<std::uint8_t> background = pixels;
    // The picture each copy makes alone, laid over the background where it differs from it.
    std::vector<std::uint8_t> expected = background;
    std::vector<std::shared_ptr<Frame>> frames;
    for (const Place& p : c.places) {
      auto frame = Show(mesh, p.x, p.y, p.z, p.turn);
      Draw();
      EXPECT_EQ(device->Stats().draw_calls, 1);
      int covered = 0;
      for (std::size_t i = 0; i < pixels.size(); i += 4) {
        if (std::equal(&pixels[i], &pixels[i] + 3, &background[i])) continue;
        std::copy_n(&pixels[i], 3, &expected[i]);
        ++covered;
      }
      EXPECT_GT(covered, 50) << "a copy at (" << p.x << ", " << p.y << ") shows";
      frame->DeleteVisual(mesh);
      frames.push_back(frame);
    }
    for (const auto& frame : frames) frame->AddVisual(mesh);
    Draw();
    EXPECT_EQ(device->Stats().draw_calls, c.calls);
    int differing = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
      differing += std::equal(&pixels[i], &pixels[i] + 3, &expected[i]) ? 0 : 1;
    EXPECT_EQ(differing, 0);
    for (const auto& frame : frames) frame->DeleteVisual(mesh);
  }
}

// A material set on a mesh keeps the faces' own colour, emissive and texture: a sky with its own
// glow shows its clouds at full brightness under the game's lights, a ground keeps its colours.
TEST_F(RenderTest, SetMaterialKeepsTheFilesColoursAndGlow) {
  Ambient(0.9f);
  Sun(0.7f, 2 * kQuarter);  // shining toward the camera: the quads' fronts get ambient only
  auto sky = d3drm.CreateMaterial(1);
  sky->SetSpecular(0, 0, 0);
  auto ground = d3drm.CreateMaterial(1);
  ground->SetSpecular(0.1f, 0.1f, 0.1f);
  auto glow = Load("glow_quad.x");
  auto dull = Load("dull_quad.x");
  auto green = Load("green_quad.x");
  glow->SetMaterial(sky);
  dull->SetMaterial(sky);
  green->SetMaterial(ground);
  Show(glow, -2.5f, 0, 5);
  Show(dull, 0, 0, 5);
  Show(green, 2.5f, 0, 5);
  Draw();
  const int y = kHeight / 2;
  ExpectColor(At(kWidth / 2 - 48, y), {200, 100, 50});
  ExpectColor(At(kWidth / 2, y), {180, 90, 45});
  ExpectColor(At(kWidth / 2 + 48, y), {46, 184, 46});
}

// A shiny material adds its highlight on untextured and textured faces alike (the two are drawn
// by different shader programs).
TEST_F(RenderTest, HighlightsShowOnUntexturedAndTexturedFacesAlike) {
  Sun(0.5f, 0);  // shining along +z: onto the quads' fronts and back toward the camera
  auto shiny = d3drm.CreateMaterial(8);
  shiny->SetSpecular(0.8f, 0.8f, 0.8f);
  auto matte = d3drm.CreateMaterial(8);
  matte->SetSpecular(0, 0, 0);
  for (const char* file : {"green_quad.x", "dull_quad.x"}) {
    SCOPED_TRACE(file);
    auto mesh = Load(file);
    auto frame = Show(mesh, 0, 0, 5);
    mesh->SetMaterial(matte);
    Draw();
    const Rgb plain = At(kWidth / 2, kHeight / 2);
    mesh->SetMaterial(shiny);
    Draw();
    const Rgb shining = At(kWidth / 2, kHeight / 2);
    // The highlight is about 0.4 of full brightness on every channel.
    EXPECT_GT(shining.Sum(), plain.Sum() + 200);
    frame->DeleteVisual(mesh);
  }
}

// A mesh's opaque groups with one texture go in one call even when their glow differs and a
// see-through group lies between them in the file; each face keeps its own glow up to the edge
// between the groups, and the glass still blends over the background.
TEST_F(RenderTest, GroupsDifferingInFinishAreDrawnTogetherEachWithItsOwn) {
  Ambient(1);
  Show(Load("finishes.x"), 0, 0, 5);
  for (const int quality : {rm::kQualityGouraud, rm::kQualityFlat}) {
    SCOPED_TRACE(quality);
    device->SetQuality(quality);
    Draw();
    EXPECT_EQ(device->Stats().draw_calls, 2);
    // At distance 5 the view spans x -3.33..3.33 and y -2.5..2.5.
    auto column = [](float x) { return static_cast<int>((1 + x / (10.0f / 3.0f)) / 2 * kWidth); };
    auto row = [](float y) { return static_cast<int>((1 - y / 2.5f) / 2 * kHeight); };
    ExpectColor(At(column(-1), row(0)), {102, 102, 102});
    ExpectColor(At(column(-0.1f), row(0)), {102, 102, 102});
    ExpectColor(At(column(0.1f), row(0)), {204, 102, 102});
    ExpectColor(At(column(1), row(0)), {204, 102, 102});
    ExpectColor(At(column(0), row(1.6f)), {153, 179, 204});
  }
}

// Vertex buffers are built once per geometry and textures uploaded once.
TEST_F(RenderTest, BuffersAreBuiltOncePerGeometry) {
  Ambient(1);
  auto cube = Load("cube.x");
  for (int i = 0; i < 6; ++i) Show(cube, i - 2.5f, 0, 8);
  auto quad = Load("red_quad.x");
  Show(quad, 0, 2, 8);
  Draw();
  const rm::RenderStats first = device->Stats();
  EXPECT_EQ(first.buffer_fills, 2u);
  EXPECT_EQ(first.texture_uploads, 2u);
  EXPECT_EQ(first.visuals_drawn, 7);
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(device->Stats().buffer_fills, 2u);
  EXPECT_EQ(device->Stats().texture_uploads, 2u);
  cube->ScaleMesh(1.1f, 0.9f, 1.1f);
  quad->SetTexture(cube->Data().groups.at(0).texture);
  Draw();
  EXPECT_EQ(device->Stats().buffer_fills, 3u);
  EXPECT_EQ(device->Stats().texture_uploads, 2u);
  // Flat shading feeds each face's own corners: built once per mesh, kept beside the other.
  device->SetQuality(rm::kQualityFlat);
  Draw();
  Draw();
  device->SetQuality(rm::kQualityGouraud);
  Draw();
  EXPECT_EQ(device->Stats().buffer_fills, 5u);
}

// Meshes wholly outside the view are skipped; one reaching in from the side is drawn.
TEST_F(RenderTest, MeshesOutsideTheViewAreNotDrawn) {
  Ambient(1);
  auto quad = Load("white_quad.x");
  Show(quad, 0, 0, 5);     // ahead
  Show(quad, 0, 0, -5);    // behind the camera
  Show(quad, 20, 0, 5);    // far to the right
  Show(quad, 0, 0, 2500);  // beyond the back distance
  Show(quad, 4.2f, 0, 5);  // from x = 3.2, inside the half-width 3.33 at this distance
  Draw();
  EXPECT_EQ(device->Stats().visuals_drawn, 2);
  ExpectColor(At(kWidth - 2, kHeight / 2), {255, 255, 255});
}

TEST_F(RenderTest, DitherVariesAFlatColourByLessThanOneLevel) {
  scene->SetSceneBackgroundRGB(0.5f, 0.5f, 0.5f);
  Ambient(0.5f);
  Show(Load("white_quad.x"), 0, 0, 1.5f);
  device->SetDither(1);
  Draw();
  int low = 255, high = 0;
  for (int x = 40; x < 120; ++x) {
    low = std::min(low, At(x, kHeight / 2).g);
    high = std::max(high, At(x, kHeight / 2).g);
  }
  EXPECT_EQ(high - low, 1);
  device->SetDither(0);
  Draw();
  for (int x = 40; x < 120; ++x) EXPECT_EQ(At(x, kHeight / 2).g, At(40, kHeight / 2).g);
}

// The dither adds (threshold - 7.5) / 16 of a level to each pixel, by its place in a 4x4 ordered
// pattern. A flat colour at 128 + (16 - t) / 16 levels rounds up exactly where the threshold is t
// or more, so drawing it for t = 1..15 and counting where each pixel rounded up reads the
// pattern back: every threshold once in a 4x4 block, repeating every 4 pixels, and made of a 2x2
// pattern nested in itself (the fine step the same in each 2x2 cell, the coarse one even across
// it).
TEST_F(RenderTest, DitherIsAFourByFourOrderedPattern) {
  scene->SetSceneBackgroundRGB(0.5f, 0.5f, 0.5f);
  auto ambient = d3drm.CreateLightRGB(rm::kLightAmbient, 0, 0, 0);
  scene->AddLight(ambient);
  Show(Load("white_quad.x"), 0, 0, 1.5f);
  device->SetDither(1);
  constexpr int kLeft = 48, kTop = 44, kSpan = 32;  // inside the quad, a multiple of 4 wide
  std::vector<int> threshold(kSpan * kSpan, 0);
  for (int t = 1; t <= 15; ++t) {
    const float level = (128.0f + static_cast<float>(16 - t) / 16.0f) / 255.0f;
    ambient->SetColorRGB(level, level, level);
    Draw();
    for (int y = 0; y < kSpan; ++y)
      for (int x = 0; x < kSpan; ++x) {
        const int g = At(kLeft + x, kTop + y).g;
        ASSERT_TRUE(g == 128 || g == 129) << "level " << g << " at t = " << t;
        threshold[y * kSpan + x] += g - 128;
      }
  }
  auto at = [&](int x, int y) { return threshold[y * kSpan + x]; };
  std::vector<int> block;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) block.push_back(at(x, y));
  std::vector<int> sorted = block;
  std::sort(sorted.begin(), sorted.end());
  for (int k = 0; k < 16; ++k) EXPECT_EQ(sorted[k], k) << "thresholds of a block";
  for (int y = 0; y < kSpan; ++y)
    for (int x = 0; x < kSpan; ++x) EXPECT_EQ(at(x, y), at(x % 4, y % 4)) << x << ", " << y;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(at(x, y) / 4, at(x % 2, y % 2) / 4) << "fine step at " << x << ", " << y;
      EXPECT_EQ(at(x, y) % 4, at(x - x % 2, y - y % 2) % 4) << "coarse step at " << x << ", " << y;
    }
}

}  // namespace
