#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {

// The sound device on OpenAL Soft: one source per buffer; Stop pauses the source so that it keeps
// its position.
class OpenAlSound : public Sound {
 public:
  std::unique_ptr<SoundDevice> DirectSoundCreate() override;
};

// Attenuation in hundredths of a decibel as an OpenAL gain factor.
float GainFromHundredthsDb(int32_t hundredths_db);

}  // namespace platform
