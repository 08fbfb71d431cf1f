/*
 * Runs start-up on the platform doubles and checks what the player would notice: the loading
 * screen, the window, the dialogs, the sounds and the exit code. Most tests script a double first,
 * call RunProgram, and then read the logs the doubles kept; one calls InitGame directly to look at
 * the device and the scene. A run that gets as far as the menu needs a scripted close, since the
 * loops go on until the program ends. The failure tests differ in where start-up stops, which
 * shows in the dialogs and in whether the window was unloaded.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/frame/sound_bank.h"
#include "game/scene/rm/direct3drm.h"
#include "game/shell/init_game.h"
#include "settings/load_settings.h"
#include "shell_fixture.h"

namespace pondix::testing {
namespace {

using platform::MessageIcon;
using platform::ShownDialog;
using Lines = std::vector<std::string>;

class StartUp : public ShellTest {};

TEST_F(StartUp, LoadingScreenAdvancesInOrderThenTheMenuDraws) {
  // The menu draws one frame and the window then closes, which ends the program with exit code 0.
  Doubles().window.CloseAfterPresents(1);
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(WindowChanges({"bar", "status"}),
            (Lines{"status Loading Direct3D", "bar 50", "status Loading DirectInput", "bar 100",
                   "status Loading DirectSound", "bar 175", "status Setting up Lights", "bar 200",
                   "status Loading Meshes", "bar 227", "bar hidden"}));
  // Sized and bordered before it shows; the status line stays, under the drawn frames.
  const Lines& changes = Doubles().window.Changes();
  // Guards the iterator range below, which would run past the end of a shorter log.
  ASSERT_GE(changes.size(), 4u);
  EXPECT_EQ(Lines(changes.begin(), changes.begin() + 4),
            (Lines{"border Pondix", "size 640x480", "show", "status Loading Direct3D"}));
  EXPECT_EQ(changes.back(), "unload");
  EXPECT_TRUE(Doubles().window.Loading().StatusVisible);
  EXPECT_TRUE(Doubles().dialogs.Shown().empty());
  EXPECT_EQ(Doubles().window.Presents(), 1);
}

TEST_F(StartUp, BarAndStatusLineOnlyAtWidth640) {
  struct Case {
    int width, height;
    bool shown;
  };
  // The width alone decides: 640 x 400 keeps the bar and the status line, while both the larger
  // and the smaller widths hide them.
  for (const Case& c : {Case{640, 480, true}, Case{640, 400, true}, Case{800, 600, false},
                        Case{320, 240, false}, Case{1024, 768, false}}) {
    Reset();
    // Must follow Reset, which makes a new folder with the default settings file.
    WriteSettings(SettingsFile(false, c.width, c.height, false, true, false, 0));
    Doubles().window.CloseAfterPresents(1);
    EXPECT_EQ(RunProgram(), 0);
    const std::string size = "size " + std::to_string(c.width) + "x" + std::to_string(c.height);
    // Where they are hidden, that happens before the window shows, so they never appear on screen.
    const Lines before_show =
        c.shown ? Lines{"border Pondix", size, "show"}
                : Lines{"border Pondix", size, "bar hidden", "status hidden", "show"};
    const Lines& changes = Doubles().window.Changes();
    ASSERT_GE(changes.size(), before_show.size());
    EXPECT_EQ(Lines(changes.begin(), changes.begin() + before_show.size()), before_show)
        << c.width << "x" << c.height;
    EXPECT_EQ(Doubles().window.Loading().StatusVisible, c.shown) << c.width << "x" << c.height;
  }
}

TEST_F(StartUp, FullScreenSwitchesTheDisplayBeforeShowingWithoutBorder) {
  WriteSettings(SettingsFile(true, 800, 600, false, true, false, 0));
  Doubles().window.CloseAfterPresents(1);
  EXPECT_EQ(RunProgram(), 0);
  const Lines& changes = Doubles().window.Changes();
  ASSERT_GE(changes.size(), 5u);
  EXPECT_EQ(Lines(changes.begin(), changes.begin() + 5),
            (Lines{"size 800x600", "display 800x600x16", "bar hidden", "status hidden", "show"}));
  // Searches the whole log, since the five lines above cover just its beginning.
  EXPECT_TRUE(WindowChanges({"border"}).empty());
}

TEST_F(StartUp, SettingsReachTheDeviceAndViewport) {
  struct Case {
    bool filtering, flat;
    int texture_quality, quality;
  };
  // Filtering sets the texture quality to 1. Flat shading lowers the quality by one: in Direct3D
  // Retained Mode 137 is solid fill (128) plus lights on (8) plus Gouraud shading (1), and flat
  // shading is 0 in place of that 1.
  for (const Case& c : {Case{false, false, 0, 137}, Case{true, false, 1, 137},
                        Case{false, true, 0, 136}, Case{true, true, 1, 136}}) {
    Reset();
    // Made anew for each case, because Reset replaces the doubles that the game runs on.
    Game game(Doubles().Services());
    // In order: full screen, width, height, music, filtering, flat shading and frame delay, with
    // -1 for true and 0 for false.
    game.settings = {
        0, 800, 600, 0, c.filtering ? int16_t{-1} : int16_t{0}, c.flat ? int16_t{-1} : int16_t{0},
        18};
    InitGame(game);
    ASSERT_TRUE(game.shell.Device);
    EXPECT_EQ(game.shell.Device->GetQuality(), c.quality);
    EXPECT_EQ(game.shell.Device->GetTextureQuality(), c.texture_quality);
    EXPECT_EQ(game.shell.Device->GetDither(), 1);
    EXPECT_EQ(game.shell.Device->GetWidth(), 800);
    EXPECT_EQ(game.shell.Device->GetHeight(), 600);
    EXPECT_EQ(game.shell.Viewport->GetBack(), 2000.0f);
    EXPECT_EQ(game.shell.Viewport->GetWidth(), 800);
    EXPECT_EQ(game.shell.Viewport->GetCamera(), game.world.Camera);
    EXPECT_EQ(game.world.Camera->GetParent(), game.world.SceneRoot.get());
    EXPECT_EQ(game.world.CameraGoal->GetParent(), game.world.SceneRoot.get());
    EXPECT_FLOAT_EQ(game.world.SceneRoot->GetSceneBackground().g, 0.7f);
    // Not yet the 18 of the settings: the frame delay reaches FrameWait when a loop is entered,
    // and InitGame enters none.
    EXPECT_EQ(game.shell.FrameWait, 500);
    EXPECT_EQ(game.state.GameMode, 2);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(PONDIX_BIN_DIR));
    EXPECT_GE(Doubles().random.Reseeds(), 1);
  }
}

// From the 3D device to the end of the scene, any failure ends start-up with the one message,
// and the real cause goes to standard error.
TEST_F(StartUp, DeviceOrSceneFailureShowsTheAcceleratorMessageAndEnds) {
  // The text in what also selects the fault: "no GL device" and "keyboard" are compared by name
  // below, so renaming them would leave those cases without a failure. The other cases name a file
  // to leave out of the program folder.
  struct Case {
    const char* what;
    std::string missing_file;
    std::string cause_on_stderr;
  };
  const Case cases[] = {
      {"no GL device", "", "no OpenGL here"},
      {"missing mesh", "log.x", "log.x"},
      {"missing texture", "clouds.bmp", "clouds.bmp"},
      {"keyboard", "", "keyboard double"},
  };
  for (const Case& c : cases) {
    Reset();
    // Comes before the doubles are told to fail, since it replaces them with new ones.
    if (!c.missing_file.empty()) UseProgramFolderWithout(c.missing_file);
    if (std::string(c.what) == "no GL device") Doubles().devices.FailWith("no OpenGL here");
    if (std::string(c.what) == "keyboard") Doubles().keyboard.SetFailing(true);
    ::testing::internal::CaptureStderr();
    const int exit_code = RunProgram();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(exit_code, 0) << c.what;
    // Comparing the whole list also proves that no second dialog appears; the cause is looked for
    // on standard error instead.
    EXPECT_EQ(
        Doubles().dialogs.Shown(),
        (std::vector<ShownDialog>{
            {"MessageBox", "Pondix is unable to run because a 3D accelerator card was not found.",
             "Pondix", MessageIcon::Critical}}))
        << c.what;
    EXPECT_NE(err.find(c.cause_on_stderr), std::string::npos) << c.what << ": " << err;
    EXPECT_TRUE(Doubles().window.Unloaded()) << c.what;
    EXPECT_EQ(Doubles().window.Presents(), 0) << c.what;
  }
}

// Without its mesh reader the game cannot build its world: it says which program it could not
// start, and ends.
TEST_F(StartUp, AMissingMeshReaderIsReportedByName) {
  // Nothing creates this file, so starting it has to fail.
  const std::filesystem::path reader = WorkFolder() / "no-such-reader";
  UseMeshReader(reader);
  ::testing::internal::CaptureStderr();
  const int exit_code = RunProgram();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(exit_code, 1);
  const auto& shown = Doubles().dialogs.Shown();
  ASSERT_EQ(shown.size(), 1u);
  // The quotes are part of the search, so the message must give the full path and nothing more
  // between them.
  EXPECT_NE(shown[0].text.find("'" + reader.string() + "'"), std::string::npos) << shown[0].text;
  EXPECT_NE(shown[0].text.find("No such file"), std::string::npos) << shown[0].text;
  EXPECT_EQ(shown[0].icon, MessageIcon::Critical);
  EXPECT_NE(err.find(reader.string()), std::string::npos) << err;
}

TEST_F(StartUp, MissingSoundFileIsReportedAndEndsAtOnce) {
  // The fourth sound to load, so three buffers exist by the time start-up stops.
  UseProgramFolderWithout("splat.wav");
  ::testing::internal::CaptureStderr();
  const int exit_code = RunProgram();
  ::testing::internal::GetCapturedStderr();
  EXPECT_NE(exit_code, 0);
  const auto& shown = Doubles().dialogs.Shown();
  // First the general message, then one that names the file.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Unable to find sound file");
  EXPECT_NE(shown[1].text.find("splat.wav"), std::string::npos) << shown[1].text;
  EXPECT_EQ(shown[1].title, "Pondix");
  // The status line still shows the step that failed, as nothing after it ran.
  EXPECT_EQ(Doubles().window.Loading().StatusText, "Loading DirectSound");
  // The window's unload does not run: the program just ends.
  EXPECT_FALSE(Doubles().window.Unloaded());
  EXPECT_EQ(Doubles().sound.Buffers().size(), 3u);  // jump, croak, splash
}

// Unlike a missing sound file, a missing device is no reason to end: one warning is shown, no
// buffer is created, and the frames go on to a normal exit.
TEST_F(StartUp, WithoutSoundDeviceTheGameRunsSilently) {
  Doubles().sound.SetDeviceAvailable(false);
  Doubles().window.CloseAfterPresents(3);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Doubles().dialogs.Shown(),
            (std::vector<ShownDialog>{{"MessageBox",
                                       "Unable to continue, error initializing DirectSound.",
                                       "Pondix", MessageIcon::Exclamation}}));
  EXPECT_EQ(Doubles().window.Presents(), 3);
  EXPECT_TRUE(Doubles().sound.Buffers().empty());
}

TEST_F(StartUp, NineSoundsLoadInOrderWithTheirVolumes) {
  Doubles().window.CloseAfterPresents(1);
  EXPECT_EQ(RunProgram(), 0);
  Lines loaded;
  for (const auto& buffer : Doubles().sound.Buffers()) loaded.push_back(buffer->File());
  // The order of loading and the order of setting volumes differ: jump.wav is loaded first but
  // gets its volume last, so the two lists are checked separately.
  EXPECT_EQ(loaded, (Lines{"jump.wav", "croak.wav", "splash.wav", "splat.wav", "menuhigh.wav",
                           "ambient.wav", "ambient2.wav", "honk1.wav", "honk2.wav"}));
  std::vector<platform::SoundCall> volumes;
  for (const auto& call : Doubles().sound.Calls()) {
    // The log also holds the calls made by the menu, such as those that start the ambient loops.
    if (call.operation == "SetVolume") volumes.push_back(call);
  }
  // DirectSound volumes are hundredths of a decibel below full, so -500 is 5 dB quieter.
  EXPECT_EQ(volumes, (std::vector<platform::SoundCall>{{"croak.wav", "SetVolume", -500},
                                                       {"menuhigh.wav", "SetVolume", -600},
                                                       {"ambient.wav", "SetVolume", -500},
                                                       {"ambient2.wav", "SetVolume", -500},
                                                       {"honk1.wav", "SetVolume", -700},
                                                       {"honk2.wav", "SetVolume", -700},
                                                       {"splash.wav", "SetVolume", -1100},
                                                       {"splat.wav", "SetVolume", -1100},
                                                       {"jump.wav", "SetVolume", -300}}));
}

TEST_F(StartUp, MissingSettingsFileIsWrittenReportedAndTheGameGoesOn) {
  // Removes the file that the fixture's set-up wrote.
  std::filesystem::remove(WorkFolder() / "pondix.cfg");
  Doubles().window.CloseAfterPresents(1);
  EXPECT_EQ(RunProgram(), 0);
  ASSERT_FALSE(Doubles().dialogs.Shown().empty());
  EXPECT_EQ(Doubles().dialogs.Shown()[0].text,
            "No config file was found; creating a new one with the default settings");
  // Read as binary so that the CR LF line ends are compared too.
  std::ifstream file(WorkFolder() / "pondix.cfg", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  EXPECT_EQ(bytes.str(), "FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n");
  // Music is on for this first run.
  EXPECT_EQ(Doubles().sound.Buffer("menuhigh.wav")->GetStatus(), 5);
}

TEST_F(StartUp, UnwritableSettingsFileStopsStartUpInOrder) {
  std::filesystem::remove(WorkFolder() / "pondix.cfg");
  // A folder of that name can be neither read as settings nor opened for writing, whatever rights
  // the user running the test has.
  std::filesystem::create_directory(WorkFolder() / "pondix.cfg");
  ::testing::internal::CaptureStderr();
  const int exit_code = RunProgram();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(exit_code, 0);
  const auto& shown = Doubles().dialogs.Shown();
  ASSERT_FALSE(shown.empty());
  // Looks at the last dialog, as others may come before it.
  EXPECT_NE(shown.back().text.find("pondix.cfg"), std::string::npos) << shown.back().text;
  EXPECT_NE(err.find("pondix.cfg"), std::string::npos) << err;
  // The settings are handled before the window shows, so a failure there leaves it unseen but
  // still unloads it.
  EXPECT_FALSE(Doubles().window.Shown());
  EXPECT_TRUE(Doubles().window.Unloaded());
}

TEST_F(StartUp, CloseRequestDuringLoadingEndsTheProgramNormally) {
  // The request comes the first time events are handled, which is during loading and before any
  // frame.
  Doubles().window.CloseAtEvents(1);
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(Doubles().window.Unloaded());
  // Failures from the 3D device onwards bring up the accelerator message; the empty list shows
  // that closing the window is not taken for one.
  EXPECT_TRUE(Doubles().dialogs.Shown().empty());
  EXPECT_EQ(Doubles().window.Presents(), 0);
}

}  // namespace
}  // namespace pondix::testing
