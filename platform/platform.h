#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/dialogs.h"

namespace rm {
class Direct3DRM;
class Device;
}  // namespace rm

namespace platform {

// Milliseconds since the system started, as a 32-bit signed count that turns negative after about
// 24.8 days and wraps to 0 after about 49.7 days.
class Clock {
 public:
  virtual ~Clock() = default;

  virtual int32_t TickCount() = 0;

  // Gives the processor up for about `milliseconds` (0 or less: just lets other threads run).
  virtual void Nap(int32_t milliseconds) = 0;
};

// Key states indexed by scan code; a held key reads 0x80, any other 0.
using KeyState = std::array<std::uint8_t, 256>;

// The scan codes the game uses; extended keys carry 128 added to their code.
namespace scan {
inline constexpr int kEscape = 1;
inline constexpr int kReturn = 28;
inline constexpr int kRightShift = 54;
inline constexpr int kHome = 199;
inline constexpr int kUp = 200;
inline constexpr int kLeft = 203;
inline constexpr int kRight = 205;
inline constexpr int kEnd = 207;
inline constexpr int kDown = 208;
inline constexpr int kInsert = 210;
inline constexpr int kDelete = 211;
}  // namespace scan

// The system keyboard, read as a whole state array. It sees keys held while another window has
// the focus; only the keys of the scan namespace above are ever reported. The game's controllers
// are read through the same interface: a held controller input reports the key it stands for.
class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Opens the device; from then on GetDeviceState delivers key states. Throws on failure.
  virtual void Acquire() = 0;

  // Fills `keys` with the keys held right now. Throws when the device is not acquired or the read
  // fails.
  virtual void GetDeviceState(KeyState& keys) = 0;
};

// Status bits of a sound buffer.
inline constexpr int32_t kStatusPlaying = 1;
inline constexpr int32_t kStatusLooping = 4;

// Play flag of a sound buffer.
inline constexpr int32_t kPlayLooping = 1;

// One voice of the sound device: a wave held in memory with a play position in bytes.
//  - Play on a stopped buffer plays from its current position; a buffer that played once to its
//    end is stopped with its position back at 0.
//  - Play on a playing buffer goes on from where it is and only takes the new looping choice.
//  - Stop halts the buffer and keeps its position.
// Every operation throws on failure.
class SoundBuffer {
 public:
  virtual ~SoundBuffer() = default;

  virtual void Play(int32_t flags) = 0;  // 0 once, kPlayLooping looping
  virtual void Stop() = 0;
  virtual void SetCurrentPosition(int32_t bytes) = 0;
  virtual int32_t GetCurrentPosition() = 0;
  virtual int32_t GetStatus() = 0;  // kStatusPlaying | kStatusLooping bits

  // Attenuation in hundredths of a decibel, -10000 (silent) to 0 (full volume); anything else
  // throws.
  virtual void SetVolume(int32_t hundredths_db) = 0;
  virtual int32_t GetVolume() = 0;

  // Size of the wave data in bytes.
  virtual int32_t Size() = 0;
};

// An opened sound device. Buffers stay usable after the device object itself is released.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  // Reads the wave file `file` into a new stopped buffer at position 0 and full volume. Throws
  // std::runtime_error with the reader's description when the file is missing or unreadable.
  virtual std::unique_ptr<SoundBuffer> CreateSoundBufferFromFile(const std::string& file) = 0;
};

class Sound {
 public:
  virtual ~Sound() = default;

  // Opens the default sound device. Throws when there is none.
  virtual std::unique_ptr<SoundDevice> DirectSoundCreate() = 0;
};

// What the loading screen shows over its picture.
struct LoadingScreen {
  int32_t BarWidth = 2;  // width of the progress bar box, uncovering the bar picture from the left
  bool BarVisible = true;
  std::string StatusText = "Initializing";
  bool StatusVisible = true;
};

// The game window. It exists, hidden and borderless at 640 x 480 with a black background, from
// before the game starts; it shows the loading screen until the first frame is presented.
class Window {
 public:
  virtual ~Window() = default;

  // Gives the window a fixed single border with a title bar showing `caption` and no buttons.
  virtual void SetBordered(const std::string& caption) = 0;

  // Makes the client area exactly width x height pixels.
  virtual void SetClientSize(int32_t width, int32_t height) = 0;

  // Switches to full screen at width x height: the display takes that mode when it offers it,
  // otherwise the window covers the screen and the picture is scaled to fit, keeping its aspect.
  virtual void SetDisplayMode(int32_t width, int32_t height, int32_t bits_per_pixel) = 0;

  // Shows the window, centred (or covering the screen in full screen).
  virtual void Show() = 0;

  virtual std::string GetCaption() = 0;
  virtual void SetCaption(const std::string& caption) = 0;

  // The loading screen's bar and status line; changes show when the window next handles events.
  virtual const LoadingScreen& Loading() = 0;
  virtual void SetBarWidth(int32_t width) = 0;
  virtual void SetBarVisible(bool visible) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetStatusVisible(bool visible) = 0;

  // Handles the pending window events (repaints included). Returns true when the system asked
  // the window to close.
  virtual bool DoEvents() = 0;

  // Shows the frame drawn into the window's GL context (swaps buffers, scaling when needed).
  virtual void Present() = 0;

  // The X window id, for dialogs that give the keyboard focus back to it; 0 when there is none.
  virtual unsigned long NativeId() = 0;

  // Destroys the window and gives the display back its former mode. Idempotent.
  virtual void Unload() = 0;
};

// Creates the 3D device of the game: on the window's GL context, or a headless one in tests.
class DeviceFactory {
 public:
  virtual ~DeviceFactory() = default;

  // Throws when no usable 3D device can be created.
  virtual std::shared_ptr<rm::Device> CreateDevice(rm::Direct3DRM& d3drm, int32_t width,
                                                   int32_t height) = 0;
};

// Starts other programs, never through a shell.
class Launcher {
 public:
  virtual ~Launcher() = default;

  // Opens `address` with the desktop's opener and does not wait for it. Throws when the opener
  // cannot be started.
  virtual void OpenWebPage(const std::string& address) = 0;

  // Why an opener started by OpenWebPage could not open its address, once it has said so (ended
  // with a failure soon after its start), each failure once; empty when there is no news. Never
  // waits: the game asks every frame.
  virtual std::string OpenerFailure() { return {}; }
};

// The game's one pseudo-random generator.
class Random {
 public:
  virtual ~Random() = default;

  // The next number, uniform in [0, 1).
  virtual float Rnd() = 0;

  // Seeds the generator from the system clock (the time of day).
  virtual void Randomize() = 0;
};

// Short shakes of the player's game controllers.
class Rumble {
 public:
  virtual ~Rumble() = default;

  // Shakes every connected controller that can rumble for about `milliseconds`. Controllers that
  // cannot, and a system with no controller at all, are left alone. Never throws.
  virtual void Shake(int32_t milliseconds) = 0;
};

// The services the game runs on, wired by main() from the real ones and by tests from doubles.
struct Platform {
  Clock& clock;
  Keyboard& keyboard;
  Sound& sound;
  Dialogs& dialogs;
  Window& window;
  DeviceFactory& devices;
  Launcher& launcher;
  Random& random;
  Rumble& rumble;
  // The folder holding the art and sound files: the programs' own folder, or the installed data
  // folder.
  std::filesystem::path data_directory;
  // The settings file, pondix.cfg; empty: the default settings, in memory, and no file.
  std::filesystem::path settings_file;
  // The mesh reader program, which reads the .x files in a process of its own.
  std::filesystem::path mesh_reader;
};

}  // namespace platform
