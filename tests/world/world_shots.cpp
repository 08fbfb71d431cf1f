// Draws the built world through the real GL device and writes screenshots (binary PPM): the menu
// at several moments of the camera's orbit, then each camera view over the frog on its start
// line and on the river's near bank; or, with "endings", the two end texts over each ground in
// each view. Usage: world_shots [endings] OUT_DIR [WIDTH HEIGHT]. Needs a display (Xvfb will do).
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/play/bee_and_fly.h"
#include "game/play/river.h"
#include "game/play/traffic.h"
#include "game/scene/camera.h"
#include "game/scene/menu.h"
#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/offscreen_context.h"
#include "tests/world/world_harness.h"

namespace {

void WritePpm(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width,
              int height) {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    out.write(reinterpret_cast<const char*>(&rgba[i]), 3);
  }
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

class Shots {
 public:
  Shots(std::filesystem::path out, int width, int height)
      : out_(std::move(out)),
        width_(width),
        height_(height),
        context_(width, height, true),
        harness_(PONDIX_BIN_DIR) {
    pondix::Game& game = harness_.game_;
    rm::Direct3DRM& d3drm = *game.shell.D3DRM;
    game.shell.Device = d3drm.CreateDeviceFromClipper(context_.Presenter(), width, height);
    game.shell.Device->SetQuality(rm::kQualityGouraud);
    game.shell.Viewport =
        d3drm.CreateViewport(game.shell.Device, game.world.Camera, 0, 0, width, height);
    game.shell.Viewport->SetBack(2000);
    game.world.SceneRoot->SetSceneBackgroundRGB(0.7f, 0.7f, 0.7f);
    harness_.Build();
  }

  // One frame of the menu loop's world updates.
  void MenuFrame() {
    pondix::Game& game = harness_.game_;
    pondix::MoveTraffic(game);
    pondix::MoveBee(game);
    pondix::MoveFly(game);
    pondix::MoveLogs(game);
    pondix::CheckFish(game);
    pondix::UpdateCamera(game);
  }

  void Shoot(const std::string& name) {
    pondix::Game& game = harness_.game_;
    game.shell.Viewport->Clear(rm::Viewport::kClearTarget | rm::Viewport::kClearZBuffer |
                               rm::Viewport::kClearDirtyRects);
    game.shell.Viewport->Render(game.world.SceneRoot);
    WritePpm(out_ / (name + ".ppm"), game.shell.Device->ReadPixels(), width_, height_);
    game.shell.Device->Update();
    std::cout << name << "\n";
  }

  void Menu() {
    pondix::Game& game = harness_.game_;
    pondix::ResetTraffic(game);
    pondix::ResetLogs(game);
    const int moments[] = {1, 40, 250, 600, 1000, 1400};
    int frame = 0;
    for (int moment : moments) {
      while (frame < moment) {
        MenuFrame();
        ++frame;
      }
      Shoot("menu_" + std::to_string(moment));
    }
  }

  // Play as the Play command starts it, the frog at (x, z) (its start is 4.5, 21.6), seen from
  // each view after the camera has had time to settle.
  void Views(const std::string& name, float x, float z) {
    pondix::Game& game = harness_.game_;
    pondix::ShowHud(game);
    game.state.GameMode = pondix::kModePlaying;
    game.world.FrogFrame->SetPosition(nullptr, x, 0.1f, z);
    game.state.FrogPos = game.world.FrogFrame->GetPosition(nullptr);
    for (int16_t view : {2, 0, 1, 3, 4}) {
      game.state.CameraView = view;
      for (int i = 0; i < 80; ++i) {
        pondix::MoveTraffic(game);
        pondix::MoveLogs(game);
        pondix::CheckFish(game);
        pondix::UpdateCamera(game);
      }
      Shoot(name + "_view_" + std::to_string(view));
    }
  }

  // Both end texts in front of the camera as the end scene shows them, coming in and standing,
  // over the frog at (x, z), in each view after the camera has had time to settle.
  void Endings(const std::string& name, float x, float z) {
    pondix::Game& game = harness_.game_;
    pondix::World& world = game.world;
    pondix::ShowHud(game);
    game.state.GameMode = pondix::kModePlaying;
    world.FrogFrame->SetPosition(nullptr, x, 0.1f, z);
    game.state.FrogPos = world.FrogFrame->GetPosition(nullptr);
    for (int16_t view : {2, 0, 1, 3, 4}) {
      game.state.CameraView = view;
      for (int i = 0; i < 80; ++i) {
        pondix::MoveTraffic(game);
        pondix::MoveLogs(game);
        pondix::CheckFish(game);
        pondix::UpdateCamera(game);
      }
      for (const bool won : {true, false}) {
        const pondix::MeshPtr text = won ? world.YouWonMesh : world.GameOverMesh;
        world.EndFrame->AddVisual(text);
        // Half way in (frame 49 of the scene), then standing (frames 100 to 240).
        for (const float distance : {4.0f, 2.0f}) {
          world.EndFrame->SetPosition(nullptr, 0, 0, distance);
          Shoot(name + (won ? "_won" : "_over") + "_view_" + std::to_string(view) +
                (distance > 2 ? "_coming" : ""));
        }
        world.EndFrame->DeleteVisual(text);
        world.EndFrame->SetPosition(nullptr, 0, 0, 6);
      }
    }
  }

  // From the overhead view down to the close view over the frog at (x, z): the camera glides
  // through the space above the start, seen at a few moments of the way.
  void Glide(const std::string& name, float x, float z) {
    pondix::Game& game = harness_.game_;
    game.world.FrogFrame->SetPosition(nullptr, x, 0.1f, z);
    game.state.FrogPos = game.world.FrogFrame->GetPosition(nullptr);
    game.state.CameraView = 4;
    for (int i = 0; i < 80; ++i) pondix::UpdateCamera(game);
    game.state.CameraView = 1;
    int frame = 0;
    for (int moment : {4, 8, 14, 24}) {
      for (; frame < moment; ++frame) pondix::UpdateCamera(game);
      Shoot(name + "_glide_" + std::to_string(moment));
    }
  }

 private:
  std::filesystem::path out_;
  int width_;
  int height_;
  rm::OffscreenContext context_;
  pondix_test::WorldHarness harness_;
};

}  // namespace

int main(int argc, char** argv) {
  // With "endings" first, only the two end texts over each ground in each view.
  const bool endings = argc > 1 && std::string(argv[1]) == "endings";
  if (endings) {
    --argc;
    ++argv;
  }
  if (argc != 2 && argc != 4) {
    std::cerr << "usage: world_shots [endings] OUT_DIR [WIDTH HEIGHT]\n";
    return 2;
  }
  try {
    const int width = argc == 4 ? std::stoi(argv[2]) : 640;
    const int height = argc == 4 ? std::stoi(argv[3]) : 480;
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(out);
    Shots shots(out, width, height);
    if (endings) {
      // The start line's meadow, a road lane, the near bank, a log row mid-river and the far bank
      // where the frog eats the last apple.
      const struct {
        const char* name;
        float x;
        float z;
      } grounds[] = {{"start", 4.5f, 21.6f},
                     {"road", 4.5f, 6},
                     {"bank", 4.5f, -33.4f},
                     {"river", 4.5f, -48.7f},
                     {"far", 4.5f, -66}};
      for (const auto& ground : grounds) shots.Endings(ground.name, ground.x, ground.z);
      return 0;
    }
    shots.Menu();
    shots.Views("start", 4.5f, 21.6f);
    // On the near bank, where a drowned frog comes back: the river, its logs and the apple.
    shots.Views("bank", 4.5f, -33.4f);
    // At the sides of the playfield, where the cameras come closest to the scenery: the meadow
    // behind the start, the river's banks, the far bank.
    shots.Views("start_east", 37.6f, 21.6f);
    shots.Views("bank_west", -37.6f, -33.4f);
    shots.Views("river_east", 42, -46);
    shots.Views("far_west", -37.6f, -64);
    shots.Glide("start", 4.5f, 21.6f);
  } catch (const std::exception& error) {
    std::cerr << "world_shots: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
