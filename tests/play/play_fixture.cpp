/*
 * Builds a whole game on platform doubles inside a temporary program folder and drives it for the
 * tests of play. The constructor fills the folder and makes it the current directory, which must
 * happen before Start loads the settings by relative name. From there a test either calls Start
 * and EnterPlay and then single procedures of play, or calls Run, where a script answers each
 * keyboard read and ends the loops by throwing. The destructor restores the old directory and
 * deletes the folder.
 */
#include "tests/play/play_fixture.h"

#include <stdlib.h>

#include <fstream>

#include "game/frame/loop_switch.h"
#include "game/play/frog.h"
#include "game/scene/menu.h"
#include "game/scene/rm/device.h"
#include "game/shell/frm_game.h"
#include "game/shell/init_game.h"
#include "settings/load_settings.h"

namespace pondix_test {

namespace {

std::filesystem::path MakeFolder() {
  std::string pattern = ::testing::TempDir() + "pondix_play_XXXXXX";
  // mkdtemp overwrites the six X's in the string's own buffer, so after success `pattern` holds
  // the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  return pattern;
}

// The built art and sounds, linked into `folder`, and the default settings file.
void FillProgramFolder(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(PONDIX_BIN_DIR)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".x" || ext == ".bmp" || ext == ".wav") {
      std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
    }
  }
  std::ofstream(folder / "pondix.cfg", std::ios::binary) << settings::kDefaultFile;
}

}  // namespace

// Frame numbers start at 0 and run on across scripts, because SetScript leaves the count alone.
// Frames 0 to 19999 are answered; the next read records a failure and throws, so Run returns false
// but the test has already failed.
void FrameKeyboard::GetDeviceState(platform::KeyState& keys) {
  const std::int64_t frame = reads_++;
  if (frame >= kReadLimit) {
    ADD_FAILURE() << "the run never stopped";
    throw StopRun{};
  }
  keys = script_ ? script_(frame) : platform::KeyState{};
}

platform::KeyState Keys(std::initializer_list<int> scan_codes) {
  return platform::KeysHeld(scan_codes);
}

platform::KeyState KeysOf(const std::vector<int>& scan_codes) {
  platform::KeyState keys{};
  // The high bit marks a key as held, as in DirectInput's keyboard state. at() throws on a code
  // outside the table instead of writing past it.
  for (int code : scan_codes) keys.at(static_cast<std::size_t>(code)) = 0x80;
  return keys;
}

PlayTest::PlayTest() : PlayTest(nullptr) {}

// Members are built in the order the header declares them, which this list relies on: the folder
// exists before the doubles and services take it, the old directory is read before the body
// changes it, and keyboard_ exists before merged_ refers to it.
PlayTest::PlayTest(platform::Keyboard* pads)
    : folder_(MakeFolder()),
      previous_directory_(std::filesystem::current_path()),
      doubles_(folder_),
      merged_(pads != nullptr
                  ? std::optional<platform::MergedKeyboard>(std::in_place, keyboard_, *pads)
                  : std::nullopt),
      services_{
          doubles_.clock,         merged_ ? static_cast<platform::Keyboard&>(*merged_) : keyboard_,
          doubles_.sound,         doubles_.dialogs,
          doubles_.window,        doubles_.devices,
          doubles_.launcher,      doubles_.random,
          doubles_.rumble,        folder_,
          folder_ / "pondix.cfg", doubles_.Services().mesh_reader},
      game_(services_) {
  FillProgramFolder(folder_);
  std::filesystem::current_path(folder_);
  // A sequence that never ends (a fish that never comes) fails the test instead of hanging.
  doubles_.clock.LimitReads(50'000'000);
}

PlayTest::~PlayTest() {
  std::error_code ignored;
  // The current directory moves away before the folder is removed. The error_code overloads keep a
  // failed cleanup from throwing out of a destructor, and remove_all deletes the symlinks, not the
  // art they point to.
  std::filesystem::current_path(previous_directory_, ignored);
  std::filesystem::remove_all(folder_, ignored);
}

void PlayTest::Start() {
  if (settings::LoadSettings(game_.settings, "pondix.cfg")) {
    game_.platform.dialogs.MessageBox(std::string(settings::kNoConfigMessage), "Pondix",
                                      platform::MessageIcon::Information);
  }
  pondix::InitGame(game_);
  game_.shell.FrameWait = game_.settings.FrameDelay;
}

void PlayTest::EnterPlay() {
  pondix::ShowHud(game_);
  game_.state.GameMode = pondix::kModePlaying;
  game_.state.CameraView = 2;
  game_.state.HopFrame = 0;
  game_.state.RiddenLog = pondix::kNoLog;
  PlaceFrog(4.5f, 0.1f, 21.6f);
  ParkCreatures();
  // Between two frames, the last one drawn: a sequence started from here shows only its own.
  game_.shell.FramePending = false;
}

// True only for ProgramEnd. A script's StopRun, a used-up clock and a plain return from the load
// all give false, the clock with a recorded failure.
bool PlayTest::Run(FrameKeyboard::Script script) {
  keyboard_.SetScript(std::move(script));
  try {
    pondix::frmGame_Load(game_);
  } catch (const pondix::ProgramEnd&) {
    return true;
  } catch (const StopRun&) {
    return false;
  } catch (const platform::ClockExhausted&) {
    ADD_FAILURE() << "the run never stopped (clock used up)";
  }
  return false;
}

// At 0.04 a frame, even the 20000 reads a keyboard allows bring the bee only 800 closer out of
// nearly 5000.
void PlayTest::ParkCreatures() {
  pondix::World& world = game_.world;
  // The bee flies 0.04 a frame toward the frog: from this far it never arrives.
  world.BeeFrame->SetPosition(nullptr, 0, 0.5f, 5000);
  // The fly counts as eaten and stays away for a very long time.
  if (!game_.state.FlyAway) {
    // The fly is moved relative to itself, so the FlyAway test keeps a second call from shifting
    // it by -100 and -23 again.
    world.FlyFrame->SetPosition(world.FlyFrame, 0, -100, -23);
    game_.state.FlyAway = pondix::kTrue;
  }
  game_.state.FlyAwayClock = -1e7f;
}

void PlayTest::PlaceFrog(float x, float y, float z) {
  game_.world.FrogFrame->SetPosition(nullptr, x, y, z);
  // Read back from the frame rather than copied from the arguments, so the variable and the frame
  // cannot differ by a rounding.
  game_.state.FrogPos = game_.world.FrogFrame->GetPosition(nullptr);
}

void PlayTest::LandAt(float x, float z) {
  PlaceFrog(x, 0.1f, z);
  game_.state.HopFrame = 21;
  pondix::MoveFrog(game_);
}

std::uint64_t PlayTest::FramesRendered() const {
  return game_.shell.Device->Stats().frames_rendered;
}

// Counts over the whole log of sound calls, so a test that wants the plays of one step must clear
// the log first. Stops and rewinds of the same file are skipped.
int PlayTest::Plays(const std::string& file) const {
  int plays = 0;
  for (const platform::SoundCall& call : doubles_.sound.Calls()) {
    if (call.file == file && call.operation == "Play") ++plays;
  }
  return plays;
}

}  // namespace pondix_test
