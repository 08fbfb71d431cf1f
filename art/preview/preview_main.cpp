// Renders every mesh of the game through the game's own scene layer into one contact sheet:
// a few whole-scene shots (menu, play, river, end texts) and one tile per mesh file.
//
//   art_preview PROGRAM_DIR OUTPUT.png
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "art/preview/sheet.h"
#include "art/preview/stage.h"
#include "game/scene/rm/offscreen_context.h"

namespace {

using preview::Stage;
using Setup = std::function<void(Stage&)>;

// One picture on the sheet. The name becomes its caption, and setup is kept as a function so that
// main can run it later on a fresh Stage.
struct Shot {
  std::string name;
  bool big;  // a whole scene, twice the size of a mesh tile
  Setup setup;
};

// The unit of the sheet's grid. A big shot covers 2x2 of these, 640x480, which is also the size of
// the render device.
constexpr int kTileW = 320, kTileH = 240;

// One model alone, scaled as the game scales it, seen from `from`.
Shot Model(const std::string& name, rm::Vector scale, rm::Vector from) {
  // Captures by copy, since the setup runs long after this call has returned. The name serves both
  // as the caption and, with .x added, as the mesh file.
  return {name, false, [=](Stage& s) {
            s.root->SetSceneBackgroundRGB(0.62f, 0.74f, 0.86f);
            s.Frame(s.Show(name + ".x", scale, s.root, {0, 0, 0}), from);
          }};
}

// An overlay hung on the camera as the game hangs it, in front of the world.
std::shared_ptr<rm::Frame> Overlay(Stage& s, const std::string& file, rm::Vector scale,
                                   rm::Vector at) {
  // The parent is the camera's frame, so `at` is in camera axes: a z of 2 stays two units ahead
  // wherever Look has put the camera.
  return s.Show(file, scale, s.camera, at);
}

// Lists the shots in sheet order. Big and small ones are numbered separately by main, so each
// group keeps its own order even if the two are mixed here.
std::vector<Shot> Shots() {
  // Shared by the scene overlays and the single tiles further down, so both show these meshes at
  // the same scale.
  const rm::Vector menu{0.015f, 0.015f, 0.02f}, bar{0.012f, 0.0045f, 0.013f},
      wheel{0.01f, 0.007f, 0.007f};
  std::vector<Shot> shots = {
      {"menu", true,
       [=](Stage& s) {
         const float a = 0.6f;
         // Look comes before BuildWorld in each scene because BuildWorld centres the sky on the
         // camera's current position. Here the eye is on a circle of radius 20 around the target,
         // at about x 11.3, z 16.5.
         s.Look({20 * std::sin(a), 2, 20 * std::cos(a)}, {0, 0.1f, 0});
         preview::BuildWorld(s, {0, 0.1f, 0});
         Overlay(s, "title.x", menu, {0, 0.4f, 2});
         Overlay(s, "menuplay.x", menu, {0.114f, 0, 2});
         Overlay(s, "menuquit.x", menu, {0, -0.3f, 2});
         auto selector = Overlay(s, "frog1.x", {0.005f, 0.005f, 0.005f}, {0, 0, 0});
         // kReplace discards the frame's earlier transform, position included, so the position is
         // set after the turn.
         selector->AddRotation(rm::Frame::kReplace, 0, 1, 0, -1.1f);
         selector->SetPosition(nullptr, -0.3f, 0, 2);
         auto credits = Overlay(s, "credits.x", {0.4f, 0.4f, 0.4f}, {0, -1.8f, 2});
         credits->GetVisual(0)->SetTexture(s.d3d.LoadTexture("credits.bmp"));
         // kBefore turns the panel about its own origin and keeps the offset given to Overlay;
         // kReplace would lose that offset.
         credits->AddRotation(rm::Frame::kBefore, 0, 1, 0, -0.35f);
       }},
      {"play", true,
       [=](Stage& s) {
         // The eye is at z 24.6 and the target at 9.6, so the view is from 17 up and 15 back. The
         // frog stands at the target.
         s.Look({4.5f, 17, 21.6f + 15 - 12}, {4.5f, 0, 21.6f - 12});
         preview::BuildWorld(s, {4.5f, 0.1f, 21.6f - 12});
         Overlay(s, "scorebar.x", bar, {0, 0.7f, 2});
         Overlay(s, "energybar.x", bar, {0, -0.7f, 2});
         Overlay(s, "wheel.x", wheel, {-0.75f + 0.29f * 2, 0.7f, 2});
         Overlay(s, "wheel.x", wheel, {0.75f - 0.16f * 3, -0.7f, 2});
       }},
      {"river", true,
       [=](Stage& s) {
         // z -45.7 is the fourth log row in BuildWorld, so the frog and the view's centre are on
         // that row.
         s.Look({1, 4, -45.7f + 13}, {1, 0, -45.7f});
         preview::BuildWorld(s, {1, 0.1f, -45.7f});
       }},
      {"youwon", true,
       [=](Stage& s) {
         s.Look({4.5f, 17, 36.6f}, {4.5f, 0, 21.6f});
         preview::BuildWorld(s, {4.5f, 0.1f, 21.6f});
         Overlay(s, "youwon.x", {0.02f, 0.02f, 0.02f}, {0, 0, 2});
       }},
      {"gameover", true,
       [=](Stage& s) {
         s.Look({-8, 3, -13}, {-8, 0, -28});
         preview::BuildWorld(s, {-8, 0.1f, -28});
         Overlay(s, "gameover.x", {0.02f, 0.02f, 0.02f}, {0, 0, 2});
       }},
      {"ground", true,
       [=](Stage& s) {
         // Looks across the field from one side instead of at the frog, which stays at the origin.
         s.Look({75, 14, -20}, {40, 0, -48});
         preview::BuildWorld(s, {0, 0.1f, 0});
       }},
  };
  // Directions from the model to the camera. Stage::Frame divides out their length, so just the
  // proportions and signs matter.
  const rm::Vector front_left{-0.7f, 0.5f, -1}, nose_plus{-0.8f, 0.5f, 1};
  shots.push_back(Model("log", {0.1f, 0.1f, 0.1f}, {-0.5f, 0.6f, -1}));
  shots.push_back(Model("bush", {0.16f, 0.13f, 0.15f}, {-0.4f, 0.4f, -1}));
  // The vehicles, and the log, bush and insects around them, repeat the scales BuildWorld uses; a
  // change in one place needs the same change in the other.
  for (const char* v : {"truck", "car", "wagon"})
    shots.push_back(Model(v, {0.07f, 0.06f, 0.07f}, front_left));
  for (const char* f : {"frog1", "frog2", "frog3", "frog4", "frog5", "frog"})
    shots.push_back(Model(f, {0.03f, 0.03f, 0.03f}, front_left));
  for (const char* f : {"fish1", "fish2", "fish3", "fish4"})
    shots.push_back(Model(f, {0.08f, 0.08f, 0.08f}, {-0.9f, 0.35f, 1}));
  for (const char* b : {"bee1", "bee2"})
    shots.push_back(Model(b, {0.02f, 0.02f, 0.02f}, nose_plus));
  for (const char* f : {"fly1", "fly2"})
    shots.push_back(Model(f, {0.016f, 0.016f, 0.016f}, nose_plus));
  shots.push_back(Model("apple", {0.02f, 0.02f, 0.02f}, {-0.5f, 0.4f, -1}));
  // Overlay meshes alone, seen straight on as the camera sees them.
  for (const char* t : {"title", "menuplay", "menuquit"})
    shots.push_back(Model(t, menu, {0, 0, -1}));
  for (const char* t : {"youwon", "gameover"})
    shots.push_back(Model(t, {0.02f, 0.02f, 0.02f}, {0, 0, -1}));
  // Not made by Model because the mesh needs its texture set and a slight turn. Frame comes last,
  // since it aims at the box centre as moved by the frame's rotation.
  shots.push_back({"credits", false, [](Stage& s) {
                     auto c = s.Show("credits.x", {0.4f, 0.4f, 0.4f}, s.root, {0, 0, 0});
                     c->GetVisual(0)->SetTexture(s.d3d.LoadTexture("credits.bmp"));
                     c->AddRotation(rm::Frame::kReplace, 0, 1, 0, 0.5f);
                     s.Frame(c, {0, 0, -1});
                   }});
  shots.push_back(Model("scorebar", bar, {0, 0, -1}));
  shots.push_back(Model("energybar", bar, {0, 0, -1}));
  shots.push_back(Model("wheel", wheel, {0, 0, -1}));
  // Seen from inside near its centre, where Frame would step back outside the mesh. The far target
  // serves as a direction.
  shots.push_back({"sky", false, [](Stage& s) {
                     auto sky = s.Show("sky.x", {3.6f, 3.6f, 3.6f}, s.root, {0, 0, 0});
                     sky->GetVisual(0)->SetMaterial(s.d3d.CreateMaterial(1));
                     s.Look({0, 2, 0}, {0, 300, -900});
                   }});
  // Textured like the water in BuildWorld, and viewed from above at a slant because the surface is
  // placed flat in the scene rather than framed as an object.
  shots.push_back({"water", false, [](Stage& s) {
                     auto w = s.Show("water.x", {1, 1, 1}, s.root, {0, 0, 0});
                     w->GetVisual(0)->SetTexture(s.d3d.LoadTexture("caust0.bmp"));
                     s.Look({0, 14, -30}, {0, -0.4f, -48});
                   }});
  return shots;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: art_preview PROGRAM_DIR OUTPUT.png\n";
    return 2;
  }
  try {
    // Made absolute before the directory changes; otherwise a relative output path would end up
    // under PROGRAM_DIR.
    const std::filesystem::path out = std::filesystem::absolute(argv[2]);
    std::filesystem::current_path(argv[1]);  // mesh files name their textures relative to it

    const std::vector<Shot> shots = Shots();
    constexpr int kColumns = 6;
    int big = 0, small = 0;
    for (const Shot& s : shots) (s.big ? big : small)++;
    // Both row counts round up. Six big shots at three per row give (6 + 2) / 3 = 2 rows; 31 small
    // ones at six per row give 36 / 6 = 6. A big row is two tiles high, so the sheet is 1920 x
    // 2400.
    const int big_rows = (big + kColumns / 2 - 1) / (kColumns / 2);
    const int small_rows = (small + kColumns - 1) / kColumns;
    preview::Sheet sheet(kColumns * kTileW, (big_rows * 2 + small_rows) * kTileH);

    // One device of the big size serves every shot; small ones are drawn into its top-left corner.
    rm::OffscreenContext context(2 * kTileW, 2 * kTileH, false);
    rm::Direct3DRM d3d{PONDIX_MESH_READER};
    auto device = d3d.CreateDeviceFromClipper(context.Presenter(), 2 * kTileW, 2 * kTileH);
    device->SetTextureQuality(1);
    device->SetDither(1);

    int big_i = 0, small_i = 0;
    for (const Shot& shot : shots) {
      // A new stage for each shot keeps models, camera and clipping distance from carrying over to
      // the next. The setup must run before the viewport is configured, because Frame may change
      // stage.front.
      Stage stage(d3d);
      shot.setup(stage);
      const int w = shot.big ? 2 * kTileW : kTileW, h = shot.big ? 2 * kTileH : kTileH;
      auto viewport = d3d.CreateViewport(device, stage.camera, 0, 0, w, h);
      viewport->SetBack(2000);
      viewport->SetFront(stage.front);
      viewport->Clear(rm::Viewport::kClearTarget | rm::Viewport::kClearZBuffer);
      viewport->Render(stage.root);
      const std::vector<std::uint8_t> pixels = device->ReadPixels();
      device->Update();
      // Crop the viewport's corner out of the device's picture.
      std::vector<std::uint8_t> tile(std::size_t(w) * h * 4);
      // The source stride is the device's width, 2560 bytes, even for a small shot whose own rows
      // are 1280 bytes.
      for (int row = 0; row < h; ++row)
        std::copy_n(&pixels[std::size_t(row) * 2 * kTileW * 4], w * 4,
                    &tile[std::size_t(row) * w * 4]);
      int x, y;
      // Big shots fill the top rows and small ones start below them. Big index 4 lands at (640,
      // 480); small index 7 lands at column 1, row 4 + 1, so (320, 1200).
      if (shot.big) {
        x = (big_i % (kColumns / 2)) * 2 * kTileW;
        y = (big_i / (kColumns / 2)) * 2 * kTileH;
        ++big_i;
      } else {
        x = (small_i % kColumns) * kTileW;
        y = (big_rows * 2 + small_i / kColumns) * kTileH;
        ++small_i;
      }
      sheet.Paste(tile, w, h, x, y);
      // Drawn after the paste, which would otherwise cover the caption.
      sheet.Label(shot.name, x + 6, y + 4, 14);
    }
    sheet.SavePng(out);
    std::cout << "art_preview: wrote " << out.string() << " (" << shots.size() << " shots)\n";
  } catch (const std::exception& e) {
    // Any failure, such as an exception from loading a mesh or saving the sheet, ends the run with
    // code 1; wrong arguments give 2.
    std::cerr << "art_preview: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
