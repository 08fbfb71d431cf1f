#pragma once

#include <string>

#include "game/game.h"

namespace pondix {

inline constexpr const char* kSoundFileMessage = "Unable to find sound file";
inline constexpr const char* kNoSoundDeviceMessage =
    "Unable to continue, error initializing DirectSound.";

// Opens the sound device and loads the nine sounds with their volumes. Without a sound device it
// says so and returns with the bank empty; a sound file that cannot be loaded is reported and
// ends the program.
void InitSound(Game& game);

// A new buffer holding the wave file `file_name` of the current directory.
SoundBufferPtr LoadSound(Game& game, const std::string& file_name);

// Plays `buffer`: from its beginning when `restart`, else from where it is (a playing buffer goes
// on and only takes the new looping choice). An empty buffer (no sound device) does nothing.
void PlaySound(Game& game, const SoundBufferPtr& buffer, bool restart, bool looping);

// The buffer's status bits (1 playing, 4 looping); 0 for an empty buffer.
int32_t GetStatus(const SoundBufferPtr& buffer);

}  // namespace pondix
