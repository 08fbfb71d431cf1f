#include "game/shell/init_game.h"

#include <filesystem>
#include <iostream>

#include "game/frame/sound_bank.h"
#include "game/frame/wait_frame.h"
#include "game/frame/window_events.h"
#include "game/scene/lights.h"
#include "game/scene/load_world.h"
#include "game/scene/rm/direct3drm.h"
#include "game/shell/keyboard.h"

namespace pondix {
namespace {

constexpr int32_t kLoadingScreenWidth = 640;
constexpr int32_t kDisplayBitsPerPixel = 16;
constexpr int kBackClipping = 2000;

// Everything from the 3D device to the end of the scene construction; any failure here means
// the game cannot run.
void CreateDeviceAndScene(Game& game) {
  platform::Window& window = game.platform.window;
  ShellState& shell = game.shell;
  const settings::Settings& s = game.settings;

  shell.Device = game.platform.devices.CreateDevice(*shell.D3DRM, s.ScreenWidth, s.ScreenHeight);
  shell.Device->SetQuality(rm::kQualityGouraud);
  shell.Device->SetDither(1);
  // A device that shows frames at its own times (a browser's) gains nothing from holding them.
  if (shell.Device->ShowsOnItsOwnFrames()) shell.ShowAtOnce = true;

  shell.Viewport = shell.D3DRM->CreateViewport(shell.Device, game.world.Camera, 0, 0, s.ScreenWidth,
                                               s.ScreenHeight);
  shell.Viewport->SetBack(kBackClipping);

  game.world.SceneRoot->SetSceneBackgroundRGB(0.7f, 0.7f, 0.7f);

  if (s.Filtering) shell.Device->SetTextureQuality(1);
  if (s.FlatShading) shell.Device->SetQuality(rm::kQualityFlat);

  window.SetBarWidth(50);
  shell.FrameWait = 200;
  window.SetStatusText("Loading DirectInput");
  InitKeyboard(game);
  WaitFrame(game);

  window.SetBarWidth(100);
  window.SetStatusText("Loading DirectSound");
  InitSound(game);
  WaitFrame(game);

  window.SetBarWidth(175);
  window.SetStatusText("Setting up Lights");
  SetupLights(game);
  WaitFrame(game);

  window.SetBarWidth(200);
  window.SetStatusText("Loading Meshes");
  LoadWorld(game);
  window.SetBarWidth(227);

  shell.FrameWait = 500;
  WaitFrame(game);
  window.SetBarVisible(false);
}

}  // namespace

void InitGame(Game& game) {
  platform::Platform& platform = game.platform;
  platform::Window& window = platform.window;
  const settings::Settings& s = game.settings;

  // Art and sound files are opened by bare names from the data folder from here on. The game
  // writes nothing but its settings file, which it names by its full path.
  std::filesystem::current_path(platform.data_directory);
  platform.random.Randomize();
  game.shell.D3DRM = std::make_shared<rm::Direct3DRM>(platform.mesh_reader);
  game.shell.D3DRM->PrefetchMeshes(WorldMeshFiles());

  if (!s.Fullscreen) window.SetBordered("Pondix");
  window.SetClientSize(s.ScreenWidth, s.ScreenHeight);
  if (s.Fullscreen) window.SetDisplayMode(s.ScreenWidth, s.ScreenHeight, kDisplayBitsPerPixel);

  // The bar and the status line are placed for a 640-pixel-wide loading screen.
  if (s.ScreenWidth != kLoadingScreenWidth) {
    window.SetBarVisible(false);
    window.SetStatusVisible(false);
  }
  window.Show();

  game.shell.FrameWait = 600;
  window.SetStatusText("Loading Direct3D");
  WaitFrame(game);

  // The device draws straight into the window's GL context: there is no clipper to make.
  rm::Direct3DRM& d3drm = *game.shell.D3DRM;
  game.world.SceneRoot = d3drm.CreateFrame(nullptr);
  game.world.CameraGoal = d3drm.CreateFrame(game.world.SceneRoot);
  game.world.Camera = d3drm.CreateFrame(game.world.SceneRoot);

  try {
    CreateDeviceAndScene(game);
  } catch (const std::exception& e) {
    // The player sees the one message; the real cause goes to standard error, so a missing file
    // can be told from a missing GL driver.
    std::cerr << "pondix: start-up failed: " << e.what() << "\n";
    platform.dialogs.MessageBox(kNoAcceleratorMessage, "Pondix", platform::MessageIcon::Critical);
    frmGame_Unload(game, 1);
  }
}

}  // namespace pondix
