// Writes every sound the game plays.
#include "art.h"
#include "sounds.h"

namespace art {

// Each sound is rendered whole and written before the next one starts. File names need not match
// the functions: Meadow goes to ambient.wav, Stream to ambient2.wav.
void WriteSounds(const std::filesystem::path& dir) {
  WriteWav(dir / "jump.wav", Jump());
  WriteWav(dir / "croak.wav", Croak());
  WriteWav(dir / "splash.wav", Splash());
  WriteWav(dir / "splat.wav", Splat());
  WriteWav(dir / "menuhigh.wav", MenuMusic());
  WriteWav(dir / "ambient.wav", Meadow());
  WriteWav(dir / "ambient2.wav", Stream());
  WriteWav(dir / "honk1.wav", CarHorn());
  WriteWav(dir / "honk2.wav", TruckHorn());
}

}  // namespace art
