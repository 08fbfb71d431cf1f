#include "game/frame/sound_bank.h"

#include <exception>
#include <iostream>

#include "game/frame/loop_switch.h"

namespace pondix {

void InitSound(Game& game) {
  platform::Dialogs& dialogs = game.platform.dialogs;
  try {
    game.shell.DSound = game.platform.sound.DirectSoundCreate();
  } catch (const std::exception& e) {
    // Without a sound device the game runs on silently: the bank stays empty.
    std::cerr << "pondix: " << e.what() << "\n";
    dialogs.MessageBox(kNoSoundDeviceMessage, "Pondix", platform::MessageIcon::Exclamation);
    return;
  }
  // The device is shared with other programs; OpenAL needs no cooperative level for that.

  SoundBank& bank = game.sounds;
  bank.JumpSound = LoadSound(game, "jump.wav");
  bank.CroakSound = LoadSound(game, "croak.wav");
  bank.SplashSound = LoadSound(game, "splash.wav");
  bank.SplatSound = LoadSound(game, "splat.wav");
  bank.MenuMusic = LoadSound(game, "menuhigh.wav");
  bank.AmbientSounds[0] = LoadSound(game, "ambient.wav");
  bank.AmbientSounds[1] = LoadSound(game, "ambient2.wav");
  bank.HonkSounds[0] = LoadSound(game, "honk1.wav");
  bank.HonkSounds[1] = LoadSound(game, "honk2.wav");

  bank.CroakSound->SetVolume(-500);
  bank.MenuMusic->SetVolume(-600);
  bank.AmbientSounds[0]->SetVolume(-500);
  bank.AmbientSounds[1]->SetVolume(-500);
  bank.HonkSounds[0]->SetVolume(-700);
  bank.HonkSounds[1]->SetVolume(-700);
  bank.SplashSound->SetVolume(-1100);
  bank.SplatSound->SetVolume(-1100);
  bank.JumpSound->SetVolume(-300);
}

SoundBufferPtr LoadSound(Game& game, const std::string& file_name) {
  try {
    return game.shell.DSound->CreateSoundBufferFromFile(file_name);
  } catch (const std::exception& e) {
    // The game cannot go on with a sound missing: say which and why, then end at once.
    std::cerr << "pondix: " << e.what() << "\n";
    platform::Dialogs& dialogs = game.platform.dialogs;
    dialogs.MessageBox(kSoundFileMessage, "Pondix", platform::MessageIcon::Critical);
    dialogs.MessageBox(e.what(), "Pondix", platform::MessageIcon::Critical);
    throw ProgramEnd{1};
  }
}

void PlaySound(Game& game, const SoundBufferPtr& buffer, bool restart, bool looping) {
  if (!buffer) return;  // no sound device
  const TimedStep step(game, "PlaySound");
  if (restart) {
    buffer->Stop();
    buffer->SetCurrentPosition(0);
  }
  buffer->Play(looping ? platform::kPlayLooping : 0);
}

int32_t GetStatus(const SoundBufferPtr& buffer) {
  return buffer ? buffer->GetStatus() : 0;
}

}  // namespace pondix
